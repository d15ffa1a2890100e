#include "core/config/strokesplus/raw.h"

#include <string_view>
#include <utility>

#include "core/base/json/held.h"
#include "core/base/json/messages.h"
#include "core/base/json/record.h"

namespace tw::strokesplus {

namespace {

// The file is read, never written.
template <auto M>
constexpr auto member(std::string_view key) {
  return json::field<M>(key).read_only();
}

// Every record but the root also comes as an array of its values, whose
// surplus elements are refused.
template <typename R, typename... F>
constexpr auto table(std::string_view name, const F&... fields) {
  return json::record<R>(name, fields...).long_array_expects_fewer();
}

constexpr auto kPoint = table<RawPoint>("RawPoint", member<&RawPoint::x>("X").alias("x"),
                                        member<&RawPoint::y>("Y").alias("y"));

constexpr auto kPattern = table<RawPattern>("RawPattern", member<&RawPattern::points>("Points"));

constexpr auto kGesture =
    table<RawGesture>("RawGesture", member<&RawGesture::name>("Name"),
                      member<&RawGesture::point_patterns>("PointPatterns"),
                      member<&RawGesture::multi_point_patterns>("MultiPointPatterns"));

constexpr auto kMatch = table<RawMatch>("RawMatch", member<&RawMatch::value>("Value"),
                                        member<&RawMatch::is_regex>("IsRegex"));

constexpr auto kParam = table<RawParam>(
    "RawParam", member<&RawParam::name>("Name"), member<&RawParam::value>("Value"),
    member<&RawParam::from_stack>("FromStack"), member<&RawParam::leave_on_stack>("LeaveOnStack"),
    member<&RawParam::object_method_params>("ObjectMethodParams"),
    member<&RawParam::built_in>("BuiltIn"));

constexpr auto kStep = table<RawStep>(
    "RawStep", member<&RawStep::sequence>("Sequence"), member<&RawStep::active>("Active"),
    member<&RawStep::assembly>("Assembly"), member<&RawStep::method>("Method"),
    member<&RawStep::method_parameters>("MethodParameters"));

constexpr auto kAction = table<RawAction>(
    "RawAction", member<&RawAction::description>("Description"),
    member<&RawAction::category>("Category"), member<&RawAction::active>("Active"),
    member<&RawAction::match_count>("MatchCount"), member<&RawAction::gesture_name>("GestureName"),
    member<&RawAction::control>("Control"), member<&RawAction::alt>("Alt"),
    member<&RawAction::shift>("Shift"), member<&RawAction::left>("Left"),
    member<&RawAction::middle>("Middle"), member<&RawAction::right>("Right"),
    member<&RawAction::x1>("X1"), member<&RawAction::x2>("X2"),
    member<&RawAction::wheel_up>("WheelUp"), member<&RawAction::wheel_down>("WheelDown"),
    member<&RawAction::use_secondary_stroke_button>("UseSecondaryStrokeButton"),
    member<&RawAction::region_col_rows>("RegionColRows"),
    member<&RawAction::synaptic_fingers>("SynapticFingers"), member<&RawAction::type>("Type"),
    member<&RawAction::steps>("Steps"), member<&RawAction::script>("Script"),
    member<&RawAction::key>("Key"), member<&RawAction::win>("Win"));

// Both spellings of the full-screen key set the one field; having both is
// no error. The array form holds it once, at the table's position.
json::Status read_full_screen(json::Source& in, RawApp& out) {
  bool set = false;
  if (auto st = json::read_json(in, set); !st) return st;
  out.ignore_full_screen = out.ignore_full_screen || set;
  return {};
}

constexpr std::string_view kFullScreenOtherKey = "IgnoreFullScreen";

constexpr auto kApp =
    table<RawApp>(
        "RawApp", member<&RawApp::description>("Description"), member<&RawApp::active>("Active"),
        member<&RawApp::file_name>("FileName"), member<&RawApp::file_path>("FilePath"),
        member<&RawApp::owner_class_name>("OwnerClassName"),
        member<&RawApp::root_class_name>("RootClassName"),
        member<&RawApp::parent_class_name>("ParentClassName"),
        member<&RawApp::control_class_name>("ControlClassName"),
        member<&RawApp::owner_window_text>("OwnerWindowText"),
        member<&RawApp::root_window_text>("RootWindowText"),
        member<&RawApp::parent_window_text>("ParentWindowText"),
        member<&RawApp::control_window_text>("ControlWindowText"),
        member<&RawApp::no_global_actions>("NoGlobalActions"),
        member<&RawApp::ignore_full_screen>("IgnoreFullScreenActions").read_with(&read_full_screen),
        member<&RawApp::actions>("Actions"), member<&RawApp::text_expansions>("TextExpansions"),
        member<&RawApp::use_before_action>("UseBeforeAction"),
        member<&RawApp::use_after_action>("UseAfterAction"))
        .on_unknown(+[](json::Source& in, std::string_view key, RawApp& out) -> json::Status {
          if (key == kFullScreenOtherKey) return read_full_screen(in, out);
          return in.skip();
        });

constexpr auto kRaw =
    json::record<Raw>(
        "Raw", member<&Raw::version>("Version"), member<&Raw::stroke_button>("StrokeButton"),
        member<&Raw::secondary_stroke_button>("SecondaryStrokeButton"),
        member<&Raw::allow_gesture_regions>("AllowGestureRegions"),
        member<&Raw::gestures>("Gestures"), member<&Raw::global_application>("GlobalApplication"),
        member<&Raw::applications>("Applications"),
        member<&Raw::ignored_applications>("IgnoredApplications"), member<&Raw::hotkeys>("Hotkeys"),
        member<&Raw::saved_macros>("SavedMacros"), member<&Raw::custom_floaters>("CustomFloaters"),
        member<&Raw::mouse_hook_exclusion_zones>("MouseHookExclusionZones"))
        .on_unknown(+[](json::Source& in, std::string_view key, Raw& out) -> json::Status {
          std::string name(key);  // the source may reuse the key's storage
          auto value = in.read_value();
          if (!value) return std::unexpected(std::move(value.error()));
          out.other_settings.insert_or_assign(std::move(name), std::move(*value));
          return {};
        });

}  // namespace

json::Status read_json(json::Source& in, RawPoint& out) {
  return kPoint.read(in, out);
}
json::Status read_json(json::Source& in, RawPattern& out) {
  return kPattern.read(in, out);
}
json::Status read_json(json::Source& in, RawGesture& out) {
  return kGesture.read(in, out);
}
json::Status read_json(json::Source& in, RawMatch& out) {
  return kMatch.read(in, out);
}
json::Status read_json(json::Source& in, RawParam& out) {
  return kParam.read(in, out);
}
json::Status read_json(json::Source& in, RawStep& out) {
  return kStep.read(in, out);
}
json::Status read_json(json::Source& in, RawAction& out) {
  return kAction.read(in, out);
}
json::Status read_json(json::Source& in, RawApp& out) {
  return kApp.read(in, out);
}

json::Parsed<Raw> read_raw(const json::Value& document) {
  if (!document.is_object()) {
    return std::unexpected(json::JsonError(
        json::invalid_type(json::describe(document), json::describe_record("Raw", false))));
  }
  const json::Value canonical = document.canonical();
  json::HeldReader in(canonical);
  Raw out;
  if (auto st = in.begin_object(""); !st) return std::unexpected(std::move(st.error()));
  if (auto st = kRaw.read_members(in, out); !st) return std::unexpected(std::move(st.error()));
  return out;
}

}  // namespace tw::strokesplus
