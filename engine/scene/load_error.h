// LoadError: the one clear message a bad scene, prefab or asset file stops its load with.
#pragma once

#include <stdexcept>
#include <string>

namespace tc {

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tc
