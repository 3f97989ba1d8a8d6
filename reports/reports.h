// The report screens that the main menu calls, and the five-number entry
// they share.
#pragma once

#include "reports/backtest_screen.h"
#include "reports/bell_curve.h"
#include "reports/chance_data.h"
#include "reports/chance_tables.h"
#include "reports/fairness_screen.h"
#include "reports/frequency_chart.h"
#include "reports/number_entry.h"
#include "reports/number_match.h"
#include "reports/report_common.h"
