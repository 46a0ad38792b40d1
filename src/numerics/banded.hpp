#pragma once

// Cholesky factor of a symmetric positive definite band matrix, through LAPACK (dpbtrf, dpbtrs).

#include <cstddef>
#include <span>
#include <vector>

namespace kinvera::numerics {

// A symmetric positive definite n x n matrix with `kd` sub-diagonals, held in LAPACK's lower band
// layout: column j is stored at band[j * (kd + 1) ...] as A(j, j), A(j + 1, j), ..., A(j + kd, j);
// entries below row n - 1 are ignored. Construction factors it in place as A = L L^T.
class SpdBandCholesky {
 public:
  // Throws std::invalid_argument when band has the wrong size and std::domain_error when A is not
  // positive definite in floating point (the message names the failing column).
  SpdBandCholesky(std::size_t n, std::size_t kd, std::vector<double> band);

  // Overwrites rhs (length n) with the solution of A x = rhs.
  void solve(std::span<double> rhs) const;

 private:
  std::size_t n_;
  std::size_t kd_;
  std::vector<double> band_;
};

}  // namespace kinvera::numerics
