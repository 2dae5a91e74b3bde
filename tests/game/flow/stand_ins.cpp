#include "stand_ins.h"

#include "engine/core/engine.h"
#include "engine/scene/reflection.h"

namespace tc {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void GameUIStandIn::ShowWinPanel() { opened.push_back({"win", GetEngine().GetTime().time}); }
void GameUIStandIn::ShowGameOverPanel() { opened.push_back({"lose", GetEngine().GetTime().time}); }

void SwitchOffProbe::OnDisable() { Calls().push_back(GetGameObject().Name() + ".off"); }

}  // namespace tc
