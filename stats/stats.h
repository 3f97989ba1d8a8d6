// The drawings against chance: every figure beside what a fair draw of five
// different balls from 39 gives, with its test. Pure functions over the
// drawings (history.h); nothing here reads a file or draws a screen.
#pragma once

#include "stats/backtest.h"
#include "stats/chance.h"
#include "stats/fairness.h"
#include "stats/history.h"
#include "stats/patterns.h"
