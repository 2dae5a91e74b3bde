#include "engine/scene/json_reader.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/load_error.h"

namespace tc {

namespace {

using Json = nlohmann::json;

// nlohmann's own id for a number that does not fit a double.
constexpr int kNumberOverflow = 406;
// Enough of a bad number to recognise it; a file can spell one out over megabytes.
constexpr std::size_t kLongestTokenShown = 40;

// Builds the document as the library does, and keeps the open containers on a stack so that a
// failure can be placed in the scene's own terms.
class PlacingReader {
 public:
  explicit PlacingReader(Json& document) : _builder(document, /*allow_exceptions=*/false) {}

  bool null() { return Value(_builder.null()); }
  bool boolean(bool value) { return Value(_builder.boolean(value)); }
  bool number_integer(Json::number_integer_t value) { return Value(_builder.number_integer(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Value(_builder.number_unsigned(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Value(_builder.number_float(value, text));
  }
  bool binary(Json::binary_t& value) { return Value(_builder.binary(value)); }
  bool string(Json::string_t& value) {
    NoteNamingKey(value);
    return Value(_builder.string(value));
  }
  bool start_object(std::size_t size) {
    _open.push_back(Container{});
    return _builder.start_object(size);
  }
  bool key(Json::string_t& name) {
    _open.back().key = name;
    return _builder.key(name);
  }
  bool end_object() { return Close(_builder.end_object()); }
  bool start_array(std::size_t size) {
    Container array;
    array.isArray = true;
    _open.push_back(std::move(array));
    return _builder.start_array(size);
  }
  bool end_array() { return Close(_builder.end_array()); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    _failure = Failure{error.id, token, error.what(), Place()};
    return _builder.parse_error(position, token, error);
  }

  struct Failure {
    int id = 0;
    std::string token;
    std::string what;
    LoadContext place;
  };
  const std::optional<Failure>& GetFailure() const { return _failure; }

 private:
  // An object being read, with the key it stands at and the keys that name it, or an array with
  // the index it stands at.
  struct Container {
    bool isArray = false;
    std::size_t index = 0;
    std::string key;
    std::string name;
    std::string prefab;
    std::string type;
  };

  bool Value(bool accepted) {
    if (!_open.empty() && _open.back().isArray) ++_open.back().index;
    return accepted;
  }
  bool Close(bool accepted) {
    _open.pop_back();
    return Value(accepted);
  }
  void NoteNamingKey(const std::string& value) {
    if (_open.empty() || _open.back().isArray) return;
    Container& object = _open.back();
    if (object.key == "name") object.name = value;
    if (object.key == "prefab") object.prefab = value;
    if (object.key == "type") object.type = value;
  }

  // Where the reader stands: an entry of "objects" or "children" is a step of the object path
  // (its name, else its prefab, else its index), an entry of "components" is named by its type,
  // and the rest is the field, as the builder names them.
  LoadContext Place() const {
    LoadContext place;
    for (std::size_t i = 0; i < _open.size(); ++i) {
      const Container& container = _open[i];
      if (!container.isArray) {
        place.field += (place.field.empty() ? "" : ".") + container.key;
        continue;
      }
      const Container* entry = i + 1 < _open.size() && !_open[i + 1].isArray ? &_open[i + 1] : nullptr;
      const std::string& list = i > 0 ? _open[i - 1].key : std::string();
      if (entry && (list == "objects" || list == "children")) {
        place.objectPath += "/" + EntryName(*entry, container.index);
        place.field.clear();
      } else if (entry && list == "components" && !entry->type.empty()) {
        place.field = entry->type;
      } else {
        place.field += "[" + std::to_string(container.index) + "]";
      }
    }
    return place;
  }
  static std::string EntryName(const Container& entry, std::size_t index) {
    if (!entry.name.empty()) return entry.name;
    if (!entry.prefab.empty()) return entry.prefab;
    return "[" + std::to_string(index) + "]";
  }

  nlohmann::detail::json_sax_dom_parser<Json> _builder;
  std::vector<Container> _open;
  std::optional<Failure> _failure;
};

std::string Shortened(const std::string& token) {
  if (token.size() <= kLongestTokenShown) return token;
  return token.substr(0, kLongestTokenShown) + "...";
}

}  // namespace

Json ParseJsonText(const std::string& text, const std::string& file) {
  Json document;
  PlacingReader reader(document);
  if (Json::sax_parse(text, &reader)) return document;
  const std::optional<PlacingReader::Failure>& failure = reader.GetFailure();
  if (!failure) throw LoadError(file + ": not valid JSON");
  if (failure->id != kNumberOverflow) throw LoadError(file + ": not valid JSON (" + failure->what + ")");
  LoadContext place = failure->place;
  place.file = file;
  place.Fail("number out of range (" + Shortened(failure->token) + ")");
}

}  // namespace tc
