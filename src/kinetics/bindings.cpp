#include "kinetics/bindings.hpp"

namespace kinvera::kinetics {

void bind(interop::ClassBuilder& /*kinvera*/) {}

}  // namespace kinvera::kinetics
