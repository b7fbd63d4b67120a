// vectkit: every public header of the toolkit in one include.
#pragma once

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "vectkit needs C++17 or later: compile with -std=c++17 or -std=c++20"
#else

#include "vectkit/version.h"

#include "vectkit/diag/check_point.h"
#include "vectkit/diag/cpu_timer.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/diag/safe_alloc.h"

#include "vectkit/strings/path_parts.h"
#include "vectkit/strings/print_exit.h"
#include "vectkit/strings/str_convert.h"
#include "vectkit/strings/str_cut.h"
#include "vectkit/strings/str_dup.h"
#include "vectkit/strings/str_format.h"
#include "vectkit/strings/str_list.h"
#include "vectkit/strings/wide_string.h"

#include "vectkit/files/file_cashe.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/file_query.h"
#include "vectkit/files/file_search.h"
#include "vectkit/files/file_table.h"
#include "vectkit/files/make_dir.h"
#include "vectkit/files/small_files.h"

#include "vectkit/params/config_file.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/params/param_table.h"
#include "vectkit/params/parse_args.h"
#include "vectkit/params/string_vect.h"

#include "vectkit/textfiles/in_files.h"
#include "vectkit/textfiles/log_file.h"
#include "vectkit/textfiles/terms.h"
#include "vectkit/textfiles/text_files.h"

#include "vectkit/textin/tokenizer.h"
#include "vectkit/textin/typed_readers.h"

#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects3_d.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"

#include "vectkit/threads/thread_pool.h"

#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"
#include "vectkit/transforms/fft_package.h"
#include "vectkit/transforms/pow2_order.h"

#include "vectkit/windows/window_d.h"
#include "vectkit/windows/windows_d.h"

#include "vectkit/powervects/dct_power_vect.h"
#include "vectkit/powervects/dct_power_vects.h"
#include "vectkit/powervects/dct_vect.h"
#include "vectkit/powervects/dct_vects.h"

#include "vectkit/audio/audio_file.h"
#include "vectkit/audio/audio_frames.h"

#endif  // C++17 or later
