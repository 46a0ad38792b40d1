#include "chart/bindings.hpp"

namespace kinvera::chart {

void bind(interop::ClassBuilder& /*kinvera*/) {}

}  // namespace kinvera::chart
