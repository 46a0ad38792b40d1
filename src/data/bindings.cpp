#include "data/bindings.hpp"

namespace kinvera::data {

void bind(interop::ClassBuilder& /*kinvera*/) {}

}  // namespace kinvera::data
