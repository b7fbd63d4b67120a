// vectkit: every public header of the toolkit in one include.
#pragma once

#include "platform/console.h"
#include "platform/cpu_clock.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"

#include "diag/check_point.h"
#include "diag/cpu_timer.h"
#include "diag/error_msg.h"
#include "diag/safe_alloc.h"

#include "containers/vect_d.h"
#include "containers/vects_d.h"

#include "transforms/window_d.h"
#include "transforms/windows_d.h"

#include "powervects/dct_power_vects.h"
