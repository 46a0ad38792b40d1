// The first-order Arrhenius model of a decomposition under a constant heating rate:
//
//     dα/dT = (A/β)·exp(−E/(R·T))·(1 − α),
//
// α the conversion (0 to 1), T in K, β in K/min, E in J/mol, A per minute. Its closed form is
// 1 − α = exp(−(A/β)·Λ(T)), with the temperature integral Λ(T) = ∫_0^T exp(−E/(R·T′)) dT′.
#pragma once

namespace kinvera::numerics {

// J/(mol·K), everywhere but in ASTM E1641.
inline constexpr double kGasConstant = 8.314;

// Λ(T, E) = T·exp((−E/R)/T) + (E/R)·Ei((−E/R)/T), positive for positive T and E.
double temperature_integral(double T, double E);

// The conversion that the model reaches at T from α = 0 far below: 1 − exp(−(A/β)·Λ(T, E)).
double closed_form_conversion(double T, double E, double A, double beta);

// dα/dT of the closed form at T: (A/β)·exp((−E/R)/T − (A/β)·Λ(T, E)).
double closed_form_rate(double T, double E, double A, double beta);

// dα/dT of the rate law at (T, α): (A/β)·exp((−E/R)/T)·(1 − α).
double first_order_rate(double T, double alpha, double E, double A, double beta);

// One classical fourth-order Runge–Kutta step of the rate law in temperature, from α at T to
// T + h.
double runge_kutta_step(double alpha, double h, double E, double A, double T, double beta);

}  // namespace kinvera::numerics
