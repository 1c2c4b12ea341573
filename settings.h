// Settings: one global per configuration key or UCI option, given its
// built-in default at start-up, then overridden from veltrun.ini and by the
// protocols. The search, the evaluation, the book and the tablebases read
// them, so they sit beside variant.h rather than in any one of those. Each
// has a row in frontend/settings_table.h with its default, its veltrun.ini
// key and range and its UCI option.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "variant.h"

inline constexpr int32_t TB_PATH_SIZE = 73;  // at most 72 characters

// The largest values the engine can work with; the configuration file keeps
// the setting as it was for a value outside them.
// Hash sizes beyond this are taken as this; it keeps the byte count far from
// any wrap and the bucket count a power of two that fits.
inline constexpr int32_t HASH_MB_MAX = 16384;
// The grain is a power of two from 1 to this.
inline constexpr int32_t GRAIN_SIZE_MAX = 16;
// The history reduction shifts the node count by 19 minus the level.
inline constexpr int32_t SELECTIVITY_MAX = 19;
// The null-move reduction in plies that veltrun.ini takes. The UCI option
// offers less, and the search reduces by no more than its own limit, whatever
// the setting holds (search/rules.cpp).
inline constexpr int32_t NULL_REDUCTION_MAX = 60;

inline constexpr int32_t DEFAULT_HASH_MB = kRelease043 ? 16 : 24;
inline int32_t hash_mb;
inline int32_t fritz_hash_mb;
inline int32_t grain_size;
inline int32_t resign_enabled;
inline int32_t ownbook_default;
inline int32_t use_tbook;
inline int32_t playing_style;  // 0 Normal, 1 Active, 2 Aggressive, 3 Suicidal
inline int32_t selectivity_level;
inline int32_t qsearch_checks;
inline int32_t null_reduction;
inline int32_t null_reduction_low;
inline int32_t mtdf_enabled;  // release 0.4.3 only
inline int32_t bm_extensions;
inline int32_t iid_enabled;
inline char tb_path[TB_PATH_SIZE];
inline int32_t white_score;
inline int32_t san_output;
inline int32_t show_curr_line;
// The time control that a set-up gives both clocks, as xboard's "level" and
// "st" last set it; a UCI "go" takes what its line leaves out from it.
inline TimeControl default_time_control;

enum PlayingStyle : int32_t { STYLE_NORMAL = 0, STYLE_ACTIVE = 1, STYLE_AGGRESSIVE = 2, STYLE_SUICIDAL = 3 };
