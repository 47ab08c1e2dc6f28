#include "midi/FluidApi.h"

#include <dlfcn.h>

namespace {

TFluidApi* Load() {
  // The run-time name of the library the program was built against.
  void* library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static TFluidApi api;
  bool complete = true;
#define ORLENTA_FLUID_LOAD(name)                                              \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, #name)); \
  complete = complete && api.name != nullptr;
  ORLENTA_FLUID_FUNCTIONS(ORLENTA_FLUID_LOAD)
#undef ORLENTA_FLUID_LOAD
  return complete ? &api : nullptr;
}

}  // namespace

const TFluidApi* FluidApi() {
  static const TFluidApi* api = Load();
  return api;
}
