// Centre control: the attack bytes on the centre squares, weighed by square
// and by the kinds of the attackers.
#pragma once

#include <cstdint>

// White's less black's, for the evaluation.
int32_t centre_control_balance();
// One side's, for the tests that check each side apart.
int32_t centre_control(int32_t side);
