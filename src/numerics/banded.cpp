/*
 * Factors a band matrix once and then solves against the stored factor as often as needed. The
 * constructor takes over the band and overwrites it with L, and solve only reads it. Every failure
 * is thrown, so an object that exists holds a complete factor.
 */
#include "numerics/banded.hpp"

#include <climits>
#include <stdexcept>
#include <string>
#include <utility>

// Reference LAPACK, Fortran calling convention: every argument by address, the length of each
// character argument appended by value.
extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t uplo_len);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t uplo_len);
}

namespace kinvera::numerics {

namespace {

// An unchecked cast could turn a large size into a negative or wrong dimension.
int lapack_int(std::size_t value, const char* what) {
  if (value > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error(std::string(what) + " = " + std::to_string(value) +
                            " is beyond LAPACK's integer range");
  }
  return static_cast<int>(value);
}

}  // namespace

SpdBandCholesky::SpdBandCholesky(std::size_t n, std::size_t kd, std::vector<double> band)
    : n_(n), kd_(kd), band_(std::move(band)) {
  // With n = 4 and kd = 2 the band must hold 12 values, the ignored trailing entries included.
  if (band_.size() != n_ * (kd_ + 1)) {
    throw std::invalid_argument("band storage holds " + std::to_string(band_.size()) +
                                " values, expected " + std::to_string(n_ * (kd_ + 1)));
  }
  if (n_ == 0) return;
  const int n_i = lapack_int(n_, "matrix order");
  const int kd_i = lapack_int(kd_, "bandwidth");
  const int ldab = kd_i + 1;
  int info = 0;
  dpbtrf_("L", &n_i, &kd_i, band_.data(), &ldab, &info, 1);
  if (info < 0) {
    throw std::logic_error("dpbtrf rejected argument " + std::to_string(-info));
  }
  if (info > 0) {
    // LAPACK counts from one, so info = 1 is reported as column 0.
    throw std::domain_error("band matrix is not positive definite in floating point (column " +
                            std::to_string(info - 1) + " of " + std::to_string(n_) + ")");
  }
}

void SpdBandCholesky::solve(std::span<double> rhs) const {
  if (rhs.size() != n_) {
    throw std::invalid_argument("right-hand side has " + std::to_string(rhs.size()) +
                                " values, expected " + std::to_string(n_));
  }
  if (n_ == 0) return;
  // The constructor has already range-checked both sizes, so plain casts are enough.
  const int n_i = static_cast<int>(n_);
  const int kd_i = static_cast<int>(kd_);
  const int ldab = kd_i + 1;
  const int nrhs = 1;
  int info = 0;
  // "L" and ldab must match the factorisation call, or the factor would be read in the wrong
  // layout. With a single right-hand side its leading dimension is n, hence n_i twice.
  dpbtrs_("L", &n_i, &kd_i, &nrhs, band_.data(), &ldab, rhs.data(), &n_i, &info, 1);
  if (info != 0) {
    throw std::logic_error("dpbtrs rejected argument " + std::to_string(-info));
  }
}

}  // namespace kinvera::numerics
