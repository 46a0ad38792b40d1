#include "reports/bindings.hpp"

namespace kinvera::reports {

void bind(interop::ClassBuilder& /*kinvera*/) {}

}  // namespace kinvera::reports
