// The report screens that the main menu calls, and the five-number entry
// they share.
#pragma once

#include "reports/bell_curve.h"
#include "reports/frequency_chart.h"
#include "reports/number_entry.h"
#include "reports/number_match.h"
#include "reports/report_common.h"
