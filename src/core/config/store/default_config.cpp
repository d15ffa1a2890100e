#include "core/config/store/default_config.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/config/i18n/translate.h"
#include "core/config/library/gesture_library.h"
#include "core/config/schema/default_document.h"
#include "core/config/schema/name_keys.h"
#include "core/config/store/schema_version.h"
#include "core/config/store/store.h"

namespace tw::store {

namespace {

constexpr std::array<std::string_view, 10> kOtherSystemApps{
    "com.vmware.fusion",
    "com.autodesk.Maya",
    "net.maxon.cinema4d",
    "com.microsoft.rdc.macos",
    "com.apple.ScreenSharing",
    "com.unity3d.UnityEditor",
    "com.epicgames.UnrealEditor",
    "com.parallels.desktop.console",
    "org.blenderfoundation.blender",
    "org.virtualbox.app.VirtualBoxVM",
};

constexpr std::array<std::string_view, 6> kBrowsers{"chrome.exe", "msedge.exe", "firefox.exe",
                                                    "brave.exe",  "opera.exe",  "vivaldi.exe"};
constexpr std::array<std::string_view, 7> kCode{"Code.exe",      "Cursor.exe", "idea64.exe",
                                                "pycharm64.exe", "devenv.exe", "sublime_text.exe",
                                                "notepad++.exe"};
constexpr std::array<std::string_view, 6> kOffice{"WINWORD.EXE", "EXCEL.EXE", "POWERPNT.EXE",
                                                  "wps.exe",     "et.exe",    "wpp.exe"};
constexpr std::array<std::string_view, 9> kChat{"WeChat.exe",   "Weixin.exe",   "QQ.exe",
                                                "Telegram.exe", "slack.exe",    "Discord.exe",
                                                "ms-teams.exe", "DingTalk.exe", "Feishu.exe"};

constexpr std::array<BuiltinGroup, 4> kGroups{{
    {"browsers", "builtin.group.browsers", "browser", kBrowsers},
    {"code", "builtin.group.code", "code", kCode},
    {"office", "builtin.group.office", "office", kOffice},
    {"chat", "builtin.group.chat", "chat", kChat},
}};

config::Scope group_scope(const BuiltinGroup& group) {
  config::Scope scope;
  scope.id = "group-" + std::string(group.id);
  scope.name = i18n::translate(group.name_key);
  scope.name_key = std::string(group.name_key);
  scope.kind = config::ScopeKind::kGroup;
  for (std::string_view exe : group.members) {
    config::AppMatch member;
    member.exe = exe;
    scope.members.push_back(std::move(member));
  }
  scope.icon = std::string(group.icon);
  scope.inherit_global = true;
  scope.disabled = false;
  scope.fullscreen_policy = config::FullscreenPolicy::kInherit;
  return scope;
}

}  // namespace

std::span<const BuiltinGroup> builtin_groups() {
  return kGroups;
}

bool default_scope_filter(const config::Scope& scope) {
  return !scope.app ||
         std::ranges::find(kOtherSystemApps, scope.app->exe) == kOtherSystemApps.end();
}

config::Config default_config() {
  Result<config::Config> parsed = parse_config(schema::default_config_text());
  if (!parsed) {
    std::fprintf(stderr, "内置配置必须能解析: %s\n", parsed.error().text().c_str());
    std::abort();
  }
  config::Config config = std::move(*parsed);
  std::erase_if(config.scopes, [](const config::Scope& s) { return !default_scope_filter(s); });
  for (const BuiltinGroup& group : kGroups) config.scopes.push_back(group_scope(group));
  config.version = effective_version(config);
  schema::localize_builtin_names(config);
  library::promote_to_library(config, false);
  return config;
}

}  // namespace tw::store
