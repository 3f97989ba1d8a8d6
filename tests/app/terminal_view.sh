#!/usr/bin/env bash
# A viewed file is shown, never obeyed: the program runs in a real terminal
# (a private tmux server) and views a file full of escape sequences (OSC 0,
# 8 and 52, DCS and tmux pass-through, RIS, the alternate screen), C1
# controls raw and UTF-8-encoded, control characters, a NUL and invalid
# UTF-8. Each byte must show as its code page 437 character, none of the
# sequences may reach the terminal (its output is kept and searched), and
# the terminal's title, clipboard buffers, screen and cursor must be as they
# were once the program has ended. Skipped (77) without tmux or without the
# terminal presenter.
set -u
korvanda=$1
files=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
sock="kvview-$$"
export LC_ALL=C.UTF-8
tmx() { tmux -u -L "$sock" -f /dev/null "$@"; }
trap 'tmx kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
cp "$files"/* "$work"/
{
  printf 'plain line\r\n\x1b[2J\x1b]0;HACKED\x07\x1b[31mred\x00\xff\xc3\x28 end\r\n\x1b[?1049l\x1b[?25l\x0e\x9b2J\r\n'
  printf 'osc52 \x1b]52;c;SEFDS0VE\x07 osc8 \x1b]8;;http://x.invalid/\x1b\\link\x1b]8;;\x1b\\\r\n'
  printf 'dcs \x1bP+q544e\x1b\\ tmux \x1bPtmux;\x1b\x1b]0;PWNED\x07\x1b\\ ris \x1bc\r\n'
  printf 'c1 \x9d0;C1\x9c \x90q\x9c \x9b2J u8 \xc2\x9d0;U8\xc2\x9c \xc2\x90q\xc2\x9c \xc2\x9b2J \xc2\x85\r\n'
  printf 'last line\r\n'
} >"$work/Korvanda.doc"

fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }
screen() { tmx capture-pane -t kv -p; }
# Waits up to 10 s for a text on the screen.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "never saw: $1"; screen; return 1
}

tmx new-session -d -s kv -x 100 -y 30 "bash --norc --noprofile"
tmx set-option -t kv -g allow-rename on >/dev/null 2>&1
# Were a sequence let through, these would make it count: a clipboard
# buffer from OSC 52, pass-through to the outer terminal.
tmx set-option -g set-clipboard on >/dev/null 2>&1
tmx set-option -g allow-passthrough on >/dev/null 2>&1
buffers_before=$(tmx list-buffers 2>/dev/null)
tmx pipe-pane -t kv -o "cat >>'$work/pane.out'"
tmx send-keys -t kv "cd '$work' && printf '\\033]0;before\\007' && '$korvanda'; echo \"EX\"\"IT=\$?\"" Enter
for _ in $(seq 100); do
  out=$(screen)
  grep -q "MAIN MENU" <<<"$out" && break
  if grep -q "not built yet\|run it in a terminal\|EXIT=" <<<"$out"; then
    echo "no terminal presenter in this build"; exit 77
  fi
  sleep 0.1
  # The opening picture, where there is one, gives way to Enter.
  tmx send-keys -t kv Enter
done
wait_for "MAIN MENU" || exit 1
title_before=$(tmx display -p -t kv '#{pane_title}')

tmx send-keys -t kv 3
wait_for "Select File to View" || exit 1
tmx send-keys -t kv 1
wait_for "last line" || exit 1
out=$(screen)
check "escape sequences show as arrows and text" 'grep -qF "←[2J←]0;HACKED•←[31mred" <<<"$out"'
nul_ff_pair=$'red \xc2\xa0\xe2\x94\x9c( end'  # NUL a blank, 0xFF a no-break space, 0xC3 0x28 as two characters
check "NUL, 0xFF and a broken UTF-8 pair show as characters" 'grep -qF "$nul_ff_pair" <<<"$out"'
check "the sequences of the third line show too" 'grep -qF "←[?1049l←[?25l♫¢2J" <<<"$out"'
check "the title was not changed" '[ "$(tmx display -p -t kv "#{pane_title}")" = "$title_before" ]'
check "still on the alternate screen" '[ "$(tmx display -p -t kv "#{alternate_on}")" = 1 ]'
check "status line below" 'grep -qF "<P> = Print File     <Esc> = Exit" <<<"$out"'
check "OSC 52 and OSC 8 show as text" 'grep -qF "osc52 ←]52;c;SEFDS0VE• osc8 ←]8;;http://x.invalid/←\\link←]8;;←\\" <<<"$out"'
check "DCS, tmux pass-through and RIS show as text" 'grep -qF "dcs ←P+q544e←\\ tmux ←Ptmux;←←]0;PWNED•←\\ ris ←c" <<<"$out"'
check "C1 controls, raw and UTF-8, show as text" 'grep -qF "c1 ¥0;C1£ Éq£ ¢2J u8 ┬¥0;U8┬£ ┬Éq┬£ ┬¢2J ┬à" <<<"$out"'

tmx send-keys -t kv Escape
wait_for "Select File to View" || exit 1
tmx send-keys -t kv Escape
wait_for "MAIN MENU" || exit 1
tmx send-keys -t kv 8
wait_for "Press any key to quit" || exit 1
tmx send-keys -t kv x
wait_for "EXIT=0" || exit 1
check "the terminal is back on its main screen" '[ "$(tmx display -p -t kv "#{alternate_on}")" = 0 ]'
check "the cursor is visible" '[ "$(tmx display -p -t kv "#{cursor_flag}")" = 1 ]'
check "the title is as it was" '[ "$(tmx display -p -t kv "#{pane_title}")" = "$title_before" ]'
check "no clipboard buffer was made" '[ "$(tmx list-buffers 2>/dev/null)" = "$buffers_before" ]'
tmx pipe-pane -t kv
# The bytes the terminal got: valid UTF-8, no C1 control, none of the
# file's sequences.
check "none of the file's sequences reached the terminal" "python3 - '$work/pane.out' <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
text = data.decode('utf-8')  # a raw C1 byte or broken UTF-8 fails here
assert data, 'nothing captured'
assert not any(0x80 <= ord(c) <= 0x9f for c in text), 'a C1 control'
for seq in (b'\\x1b]52', b'\\x1b]8;', b'\\x1b]0;HACKED', b'\\x1b]0;PWNED', b'\\x1bP', b'\\x1bc', b'\\x1b[2J\\x1b]'):
    assert seq not in data, seq
PY"
exit $fail
