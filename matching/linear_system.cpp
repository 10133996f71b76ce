/*
 * Reduces the matrix to upper triangular form, then solves from the last row up. Both inputs are
 * taken by value because the elimination overwrites them; x is written only on success.
 */
#include "matching/linear_system.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace matching {

bool solveLinearSystem(std::vector<double> a, std::vector<double> b, std::vector<double>& x) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col])) pivot = row;
        }
        // The pivot is the column's largest remaining entry, so 0 here means the whole rest of the
        // column is 0. Only an exact 0 counts: a tiny pivot still goes through.
        if (a[pivot * n + col] == 0.0) return false;
        if (pivot != col) {
            for (std::size_t k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
            std::swap(b[col], b[pivot]);
        }
        for (std::size_t row = col + 1; row < n; ++row) {
            const double f = a[row * n + col] / a[col * n + col];
            for (std::size_t k = col; k < n; ++k) a[row * n + k] -= f * a[col * n + k];
            b[row] -= f * b[col];
        }
    }
    x.assign(n, 0.0);
    for (std::size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k) sum -= a[i * n + k] * x[k];
        x[i] = sum / a[i * n + i];
    }
    return true;
}

}  // namespace matching
