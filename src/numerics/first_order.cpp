/*
 * Evaluates the first-order rate law, its closed form and a single numerical step. Both closed
 * forms rest on temperature_integral, while runge_kutta_step samples first_order_rate four times.
 */
#include "numerics/first_order.hpp"

#include <cmath>

#include "numerics/exponential_integral.hpp"

namespace kinvera::numerics {

double temperature_integral(double T, double E) {
  const double x = (-E / kGasConstant) / T;
  // For positive T and E, x is negative and so is expi(x): the second term reduces the first.
  return T * std::exp(x) + (E / kGasConstant) * expi(x);
}

double closed_form_conversion(double T, double E, double A, double beta) {
  return 1 - std::exp(-(A / beta) * temperature_integral(T, E));
}

double closed_form_rate(double T, double E, double A, double beta) {
  const double k = A / beta;
  return k * std::exp((-E / kGasConstant) / T - k * temperature_integral(T, E));
}

double first_order_rate(double T, double alpha, double E, double A, double beta) {
  return (A / beta) * std::exp((-E / kGasConstant) / T) * (1 - alpha);
}

double runge_kutta_step(double alpha, double h, double E, double A, double T, double beta) {
  const double k1 = first_order_rate(T, alpha, E, A, beta);
  const double k2 = first_order_rate(T + h / 2, alpha + h * k1 * 0.5, E, A, beta);
  const double k3 = first_order_rate(T + h / 2, alpha + h * k2 * 0.5, E, A, beta);
  const double k4 = first_order_rate(T + h, alpha + h * k3, E, A, beta);
  // The midpoint slopes count double, so the weights add up to 6.
  return alpha + h * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
}

}  // namespace kinvera::numerics
