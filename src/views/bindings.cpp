#include "views/bindings.hpp"

namespace kinvera::views {

void bind(interop::ClassBuilder& /*kinvera*/) {}

}  // namespace kinvera::views
