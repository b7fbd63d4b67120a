// vectkit: every public header of the toolkit in one include.
#pragma once

#include "platform/console.h"
#include "platform/cpu_clock.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/stream_hold.h"
#include "platform/time_text.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"

#include "diag/check_point.h"
#include "diag/cpu_timer.h"
#include "diag/error_msg.h"
#include "diag/safe_alloc.h"

#include "strings/path_parts.h"
#include "strings/print_exit.h"
#include "strings/str_convert.h"
#include "strings/str_cut.h"
#include "strings/str_dup.h"
#include "strings/str_format.h"
#include "strings/str_list.h"

#include "files/char_search.h"
#include "files/current_time.h"
#include "files/file_exists.h"
#include "files/file_open.h"
#include "files/file_size.h"
#include "files/make_dir.h"
#include "files/print_cwd.h"

#include "params/log_file.h"
#include "params/param_echo.h"
#include "params/param_table.h"

#include "textin/tokenizer.h"
#include "textin/typed_readers.h"

#include "containers/vect_d.h"
#include "containers/vects_d.h"

#include "transforms/dct.h"
#include "transforms/fft.h"
#include "transforms/fft_package.h"
#include "transforms/pow2_order.h"
#include "transforms/window_d.h"
#include "transforms/windows_d.h"

#include "powervects/dct_power_vects.h"
