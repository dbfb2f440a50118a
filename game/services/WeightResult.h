#pragma once

// The outcome of a weighing as the analytics report names it.
enum class WeightResult { win = 0, lose = 1 };
