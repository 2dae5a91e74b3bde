/*
 * Pairs each text alignment with its name and registers the text component.
 */
#include "engine/ui/ui_text.h"

namespace tc {

const std::vector<std::pair<std::string_view, TextAlignment>>& EnumNames<TextAlignment>::List() {
  // Built once, so the returned reference stays valid.
  static const std::vector<std::pair<std::string_view, TextAlignment>> list = {
      {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};
  return list;
}

TC_REGISTER_COMPONENT(UiText);

}  // namespace tc
