// The other gesture tool's settings file as its importer reads it: records
// that mirror the file one to one (keys in the file's PascalCase), read from
// a held JSON value. Lenient about what is absent, strict about what is
// present; nothing here interprets a value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/fwd.h"
#include "core/base/json/value.h"

namespace tw::strokesplus {

struct RawPoint {
  double x = 0.0;  // "X", also "x"
  double y = 0.0;  // "Y", also "y"
  friend bool operator==(const RawPoint&, const RawPoint&) = default;
};

// One recorded stroke of a gesture.
struct RawPattern {
  std::vector<RawPoint> points;  // "Points"
  friend bool operator==(const RawPattern&, const RawPattern&) = default;
};

struct RawGesture {
  std::string name;                                                      // "Name"
  std::optional<std::vector<RawPattern>> point_patterns = std::nullopt;  // "PointPatterns"
  std::optional<json::Value> multi_point_patterns =
      std::nullopt;  // "MultiPointPatterns", never read
  friend bool operator==(const RawGesture&, const RawGesture&) = default;
};

// One window-match field of an application.
struct RawMatch {
  std::string value;      // "Value"
  bool is_regex = false;  // "IsRegex"
  friend bool operator==(const RawMatch&, const RawMatch&) = default;
};

// One parameter of a step's method.
struct RawParam {
  std::string name;             // "Name"
  json::Value value;            // "Value", any JSON
  bool from_stack = false;      // "FromStack"
  bool leave_on_stack = false;  // "LeaveOnStack"
  std::optional<std::vector<json::Value>> object_method_params =
      std::nullopt;       // "ObjectMethodParams"
  bool built_in = false;  // "BuiltIn"
  friend bool operator==(const RawParam&, const RawParam&) = default;
};

// One step of an action built from method calls rather than a script.
struct RawStep {
  std::int64_t sequence = 0;                                              // "Sequence"
  bool active = false;                                                    // "Active"
  std::optional<std::string> assembly = std::nullopt;                     // "Assembly": a plug-in's
  std::string method;                                                     // "Method"
  std::optional<std::vector<RawParam>> method_parameters = std::nullopt;  // "MethodParameters"
  friend bool operator==(const RawStep&, const RawStep&) = default;
};

// One action of an application, or one hotkey.
struct RawAction {
  std::optional<std::string> description = std::nullopt;   // "Description"
  std::optional<std::string> category = std::nullopt;      // "Category"
  bool active = false;                                     // "Active"
  std::int64_t match_count = 0;                            // "MatchCount"
  std::optional<std::string> gesture_name = std::nullopt;  // "GestureName"
  bool control = false;                                    // "Control"
  bool alt = false;                                        // "Alt"
  bool shift = false;                                      // "Shift"
  bool left = false;                                       // "Left"
  bool middle = false;                                     // "Middle"
  bool right = false;                                      // "Right"
  bool x1 = false;                                         // "X1"
  bool x2 = false;                                         // "X2"
  bool wheel_up = false;                                   // "WheelUp"
  bool wheel_down = false;                                 // "WheelDown"
  bool use_secondary_stroke_button = false;                // "UseSecondaryStrokeButton"
  std::optional<std::vector<json::Value>> region_col_rows = std::nullopt;  // "RegionColRows"
  std::int64_t synaptic_fingers = 0;                                       // "SynapticFingers"
  std::int64_t type = 0;                                                   // "Type": 1 is a script
  std::optional<std::vector<RawStep>> steps = std::nullopt;                // "Steps"
  std::optional<std::string> script = std::nullopt;                        // "Script"
  std::int64_t key = 0;  // "Key": a virtual-key code
  bool win = false;      // "Win"
  friend bool operator==(const RawAction&, const RawAction&) = default;
};

// The global application, an application, or an ignored application.
struct RawApp {
  std::string description;                                     // "Description"
  bool active = false;                                         // "Active"
  std::optional<RawMatch> file_name = std::nullopt;            // "FileName"
  std::optional<RawMatch> file_path = std::nullopt;            // "FilePath"
  std::optional<RawMatch> owner_class_name = std::nullopt;     // "OwnerClassName"
  std::optional<RawMatch> root_class_name = std::nullopt;      // "RootClassName"
  std::optional<RawMatch> parent_class_name = std::nullopt;    // "ParentClassName"
  std::optional<RawMatch> control_class_name = std::nullopt;   // "ControlClassName"
  std::optional<RawMatch> owner_window_text = std::nullopt;    // "OwnerWindowText"
  std::optional<RawMatch> root_window_text = std::nullopt;     // "RootWindowText"
  std::optional<RawMatch> parent_window_text = std::nullopt;   // "ParentWindowText"
  std::optional<RawMatch> control_window_text = std::nullopt;  // "ControlWindowText"
  bool no_global_actions = false;                              // "NoGlobalActions"
  // "IgnoreFullScreenActions" or "IgnoreFullScreen": files carry either
  // spelling, so the field is set when either key is true.
  bool ignore_full_screen = false;
  std::vector<RawAction> actions;            // "Actions"
  std::vector<json::Value> text_expansions;  // "TextExpansions"
  std::int64_t use_before_action = 0;        // "UseBeforeAction"
  std::int64_t use_after_action = 0;         // "UseAfterAction"
  friend bool operator==(const RawApp&, const RawApp&) = default;
};

// The document root.
struct Raw {
  std::string version;                                      // "Version"
  std::int64_t stroke_button = 0;                           // "StrokeButton": a button flag value
  std::int64_t secondary_stroke_button = 0;                 // "SecondaryStrokeButton"
  bool allow_gesture_regions = false;                       // "AllowGestureRegions"
  std::vector<RawGesture> gestures;                         // "Gestures"
  std::optional<RawApp> global_application = std::nullopt;  // "GlobalApplication"
  std::vector<RawApp> applications;                         // "Applications"
  std::vector<RawApp> ignored_applications;                 // "IgnoredApplications"
  std::vector<RawAction> hotkeys;                           // "Hotkeys"
  std::vector<json::Value> saved_macros;                    // "SavedMacros"
  std::vector<json::Value> custom_floaters;                 // "CustomFloaters"
  std::optional<std::vector<json::Value>> mouse_hook_exclusion_zones =
      std::nullopt;  // "MouseHookExclusionZones"
  // Every other root key with its value, ordered by key bytes; the event
  // actions ("OnLoadAction" and the like) are read from here.
  std::map<std::string, json::Value> other_settings;
  friend bool operator==(const Raw&, const Raw&) = default;
};

// Reads the root of a document whose root is an object (another value fails
// as an invalid type), as the JSON reader makes it: at most 127 levels deep,
// which bounds every walk here. Objects are read in key order with repeated
// keys keeping their last value, so of several bad members the first by key
// order is reported. Errors carry no position.
[[nodiscard]] json::Parsed<Raw> read_raw(const json::Value& document);

// Each record but Raw reads from an object or from an array of its values
// in key order (missing trailing ones defaulted), through json::read_held<T>()
// on a canonical() value. Another value fails naming "struct RawApp" and so on.
[[nodiscard]] json::Status read_json(json::Source& in, RawPoint& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawPattern& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawGesture& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawMatch& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawParam& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawStep& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawAction& out);
[[nodiscard]] json::Status read_json(json::Source& in, RawApp& out);

}  // namespace tw::strokesplus
