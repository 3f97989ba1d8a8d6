                              K O R V A N D A
                                1.0 for DOS

 Korvanda counts how often each number from 1 to 39 came up in the
 drawings of the Velor Drova game: the winning drawings, the pre-test
 drawings made before them, or both, for every drawing machine and every
 ball set, at every ball position or for the first ball only.

 It is reading PreDrova.TXT now: every drawing day with its machine, its
 ball set and its pre-test drawings. The counts stay in memory until you
 quit, so every chart and graph after this one comes up at once.

 Keep Drova.TXT and PreDrova.TXT up to date with the latest drawings,
 newest first, in the layout of the lines already there.
