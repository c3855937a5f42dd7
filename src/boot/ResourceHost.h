// The application host with the resource manager plugged in: start-up, descrambling, sounds, the script package's
// texts and the table sources. The client's final host derives from it.
#pragma once

#include "ui/PanelHost.h"

namespace boot {

class ResourceHost : public ui::PanelHost {
 public:
  // Creates the manager and installs the table sources.
  void InitResources() override;
  // Points the table reader at the table package, then the built-in "Csv/" folder, then "<name>.csv" in the
  // built-in assets folder. The client does it when it installs its host, so the login screen's first messages
  // already read the built-in localisation.
  static void InstallTableSources();
  std::string Descramble(std::string bytes) override;
  core::Ref<engine::audio::AudioClip> LoadSound(std::string_view name) override;
  std::optional<std::string> LoadScriptPackageText(std::string_view name) override;
};

}  // namespace boot
