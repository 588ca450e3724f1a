#pragma once
// The five digit counters.
#include "game/score/coin_counter.h"
#include "game/score/result_high_score_counter.h"
#include "game/score/result_score_counter.h"
#include "game/score/star_counter.h"
#include "game/score/top_score_counter.h"
