// The solution of a small dense linear system, by Gaussian elimination with partial pivoting in
// a fixed order: the same bits on every machine.
#pragma once

#include <vector>

namespace matching {

// Solves a x = b for the n x n matrix `a` (row-major); false when a pivot is 0.
bool solveLinearSystem(std::vector<double> a, std::vector<double> b, std::vector<double>& x);

}  // namespace matching
