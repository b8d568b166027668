// Helpers of the ADL tests: a scripted user interface for the span of a
// test, and ADL text written to a temporary file.
#pragma once
#include <memory>
#include <string>

#include "platform/scripted_user_interface.h"
#include "support/test_support.h"

namespace tovak::test {

// Installs a scripted user interface and puts the previous one back.
class ScriptedUiScope {
 public:
  ScriptedUiScope() {
    auto scripted = std::make_unique<ScriptedUserInterface>();
    ui_ = scripted.get();
    previous_ = SetUserInterface(std::move(scripted));
  }
  ~ScriptedUiScope() { SetUserInterface(std::move(previous_)); }
  ScriptedUiScope(const ScriptedUiScope&) = delete;
  ScriptedUiScope& operator=(const ScriptedUiScope&) = delete;
  ScriptedUserInterface& ui() { return *ui_; }

 private:
  ScriptedUserInterface* ui_ = nullptr;
  std::unique_ptr<UserInterface> previous_;
};

// Writes `text` as file `name` in `dir` and returns its path.
inline std::string WriteAdlText(const TempDir& dir, const std::string& text, const std::string& name = "test.adl") {
  const auto path = dir / name;
  WriteFileText(path, text);
  return path.string();
}

}  // namespace tovak::test
