// The fixed log texts, grouped by the module that logs them, as fmt templates
// for log_line ("{}" where a value goes). Keep them byte for byte: people and
// tools read these lines. Zone names are in core/gesture/zones/edge_zones.h.
#pragma once

#include <string_view>

namespace tw::logtext {

namespace core {
// Followed by the integers joined with "," and a closing "]".
inline constexpr std::string_view kShapeSamplesPrefix = "形状样本: [";
// Thread name, exception text.
inline constexpr std::string_view kThreadEndedByException = "线程 {} 因异常结束: {}";
// Path, error text: the file was replaced but its folder did not flush.
inline constexpr std::string_view kSavedNotDurable = "已保存 {}，但未能确认已写入磁盘: {}";
// Why the sealed text did not open (a key file or sealed-text problem, never
// the text itself).
inline constexpr std::string_view kWebDavPasswordSealed = "WebDAV 密码无法解密，保留原密文: {}";
// Path: a version backup that does not read as a configuration, written again.
inline constexpr std::string_view kBrokenBackupReplaced = "备份 {} 无法读取，已重新写入";
}  // namespace core

namespace engine {
inline constexpr std::string_view kIdleTrim = "空闲，归还工作集";
inline constexpr std::string_view kDisplayChanged = "显示器布局变化，重建覆盖层";
// Button name.
inline constexpr std::string_view kLostRelease = "{} 未抬起又按下（上次抬起丢失），重置捕获";
// Button name, x, y, target name.
inline constexpr std::string_view kCaptureStarted = "{} 按下 ({},{})，开始捕获：{}";
// Button name.
inline constexpr std::string_view kReplayTooOften =
    "{} 补发过于频繁（疑似与其他鼠标工具互相重发），本次不补发";
// x, y, button name, target name.
inline constexpr std::string_view kFloaterCapture = "悬浮按钮起笔 ({},{})，按 {} 手势捕获：{}";
// The points "x,y x,y …".
inline constexpr std::string_view kTraceCoordinates = "轨迹坐标: {}";
// Simplified steps, corner steps.
inline constexpr std::string_view kCornerRetryHit = "按拐点重新分段后命中（原分段 {} → {}）";
// Button name, press duration in ms.
inline constexpr std::string_view kClickReplayed = "{} 单击，补发（按下 {}ms）";
// Simplified steps, corner steps, number of presses.
inline constexpr std::string_view kUnrecognized = "手势未识别（分段 {}；按拐点 {}；{} 个附加键）";
// Binding name, scope name.
inline constexpr std::string_view kMatchInScope = "手势命中: {}（作用域 {}）";
// Binding name.
inline constexpr std::string_view kMatchOnRecognition = "手势命中: {}（识别即执行）";
// Binding name, zone log name.
inline constexpr std::string_view kMatchAtEdge = "手势命中: {}（{}）";
// Button name, drag_timeout_ms.
inline constexpr std::string_view kHandedBackToDrag = "{} 按住不动超过 {}ms，交还原生拖拽";
// Segment limit, then kScribbleBombSuffix or nothing.
inline constexpr std::string_view kTooLong = "手势过长（超过 {} 段），已取消{}";
inline constexpr std::string_view kScribbleBombSuffix = "，触发涂鸦彩蛋";
// Seconds.
inline constexpr std::string_view kLeftHoldExpired = "按住左键超过 {}s 未按键，本次不再拦截";
inline constexpr std::string_view kLeftChordBroken = "左键 + 键：按到接不上的键，本次作废";
// Binding name, scope name.
inline constexpr std::string_view kMatchLeftWheel = "手势命中: {}（左键 + 滚轮，作用域 {}）";
inline constexpr std::string_view kMatchLeftKey = "手势命中: {}（左键 + 键，作用域 {}）";
// Number of presses.
inline constexpr std::string_view kLeftKeysUnmatched = "左键 + {} 个键未匹配，放行";
inline constexpr std::string_view kDesktopSkip = "桌面上跳过窗口操作、退出与结束程序";
// Error text.
inline constexpr std::string_view kDisableHereReadFailed = "禁用当前程序：读取配置失败 {}";
// Program file name.
inline constexpr std::string_view kDisabledHere = "已在 {} 中禁用手势";
// Error text.
inline constexpr std::string_view kDisableHereWriteFailed = "禁用当前程序：写入配置失败 {}";
inline constexpr std::string_view kStatsWriteFailed = "写入使用统计失败（稍后重试）: {}";
// Preset id, error in debug form.
inline constexpr std::string_view kPresetSkipped = "跳过预置动作 {}: {}";
// Type, id.
inline constexpr std::string_view kNewerActionSkipped = "跳过较新版本的动作: type={}, id={}";
// Preset id, one-line error.
inline constexpr std::string_view kPresetFailed = "预置动作 {} 执行失败: {}";
}  // namespace engine

namespace win {
// Version, process id.
inline constexpr std::string_view kEngineStarting = "Tracewhirl {} 启动（pid {}）";
inline constexpr std::string_view kEngineReady =
    "引擎已启动：钩子/托盘/热键就绪（托盘菜单或 Ctrl+C 退出）";
inline constexpr std::string_view kEngineExit = "引擎退出";
// Stall seconds with one decimal.
inline constexpr std::string_view kStallEnded = "引擎线程恢复响应（卡了 {:.1f}s）";
// Ping time-out in seconds, phase name, detail.
inline constexpr std::string_view kStallStarted = "引擎线程无响应超过 {}s，正在：{} (0x{:X})";
// Whole seconds, phase name, detail.
inline constexpr std::string_view kStillStalled = "引擎线程仍无响应（{}s），正在：{} (0x{:X})";
// Leading word, thread name, message, location.
inline constexpr std::string_view kPanic = "{} panic（线程 {}）：{}，位置 {}";
inline constexpr std::string_view kUnhandledNoRecord = "未处理的系统异常，进程即将退出";
// Exception code, location.
inline constexpr std::string_view kUnhandledException =
    "未处理的系统异常 0x{:08X}，地址 {}，进程即将退出";
inline constexpr std::string_view kOverlayMismatch = "覆盖层与当前屏幕不一致，重建";
// Elapsed ms, event text, verdict text.
inline constexpr std::string_view kHookSlow = "钩子回调耗时 {}ms：{} → {}";
// Event text.
inline constexpr std::string_view kHookReentered = "钩子重入，事件直接放行：{}";
// Event text; once per event kind.
inline constexpr std::string_view kSwallowIgnored =
    "事件无法被拦截，已放行（同类事件不再提示）：{}";
// Milliseconds without input.
inline constexpr std::string_view kHookReinstalled =
    "钩子疑似被系统摘除（{}ms 未收到输入），已重新安装";
// Error text.
inline constexpr std::string_view kHookReinstallFailed = "钩子疑似被系统摘除，重新安装失败：{}";
// Browser program.
inline constexpr std::string_view kBrowserFailed = "浏览器启动失败: {}";
// URL.
inline constexpr std::string_view kOpenUrlFailed = "打开 URL 失败: {}";
// The program's path as expanded.
inline constexpr std::string_view kLaunchFailed = "应用启动失败: {}";
// Characters of the command text (the text itself is never logged).
inline constexpr std::string_view kCommandFailed = "命令启动失败（{} 字符）";
inline constexpr std::string_view kNoControlWindow = "引擎控制窗口不可用，无法打开手势列表";
inline constexpr std::string_view kTrayIconFailed = "托盘图标创建失败（继续无图标运行）";
// Parser error text.
inline constexpr std::string_view kPauseHotkeyUnparsable = "暂停热键无法解析: {}";
// Hotkey text.
inline constexpr std::string_view kPauseHotkeyTaken = "暂停热键注册失败（可能被其他程序占用）: {}";
inline constexpr std::string_view kPaused = "已暂停（再次按暂停热键恢复）";
inline constexpr std::string_view kResumed = "已恢复";
// Error text.
inline constexpr std::string_view kToastFailedUseBalloon = "系统通知失败，改用托盘气泡: {}";
inline constexpr std::string_view kReloadFailed = "配置热加载失败（保持旧配置）: {}";
// Scopes, bindings.
inline constexpr std::string_view kReloaded = "配置已热加载: {} 作用域 / {} 绑定";
// Error text (tray and floater).
inline constexpr std::string_view kOpenSettingsFailed = "打开设置失败: {}";
inline constexpr std::string_view kRestartFailed = "重启失败: {}";
inline constexpr std::string_view kRestartFromTray = "从托盘菜单重启";
inline constexpr std::string_view kRestartAsAdmin = "以管理员身份重启";
inline constexpr std::string_view kRestartAsAdminFailed =
    "以管理员身份重启未完成（UAC 取消或失败）";
// Sender process id.
inline constexpr std::string_view kRecorderRequestRefused =
    "录制快捷键：拒绝进程 {} 的开始/停止请求（不是设置程序或不是录制的发起者）";
// Error text.
inline constexpr std::string_view kBridgeListenFailed = "设置程序的消息通道不可用: {}";
inline constexpr std::string_view kRecorderResultRefused = "录制快捷键：拒绝进程 {} 读取结果";
inline constexpr std::string_view kRecorderOwnerGone =
    "录制快捷键：设置程序（进程 {}）已退出，结束录制";
// x, y, width, height.
inline constexpr std::string_view kOverlayArea = "覆盖层: ({},{}) {}×{}";
// Windows error.
inline constexpr std::string_view kDibFailed = "DIB 创建失败: {}";
inline constexpr std::string_view kPresentFallback =
    "UpdateLayeredWindowIndirect 失败: {}，回退整窗";
// Host operation, system error text.
inline constexpr std::string_view kSpawnFailed = "failed to spawn thread: {} ({})";
// Effect name, error text.
inline constexpr std::string_view kEffectFailed = "特效 {} 播放失败: {}";
// Error text.
inline constexpr std::string_view kFloaterSaveFailed = "悬浮按钮：保存设置失败 {}";
inline constexpr std::string_view kFloaterOn = "悬浮按钮已开启";
inline constexpr std::string_view kFloaterWindowFailed = "悬浮按钮：创建窗口失败";
inline constexpr std::string_view kFloaterPictureUnreadable =
    "悬浮按钮：自定义图片解不出来，用默认图标";
inline constexpr std::string_view kFloaterBitmapFailed = "悬浮按钮：创建位图失败";
// Windows error.
inline constexpr std::string_view kFloaterLayeredFailed = "悬浮按钮：更新分层窗口失败 {}";
inline constexpr std::string_view kFloaterForegroundLost =
    "悬浮按钮：菜单关闭后没能把前台还给原来的程序";
// Engine answer as an optional boolean, foreground window description.
inline constexpr std::string_view kFloaterNoCapture =
    "悬浮按钮起笔没有开始手势（引擎 {}），前台：{}";
inline constexpr std::string_view kFloaterStrokeBroken = "悬浮按钮的笔画被打断，取消";
inline constexpr std::string_view kPanelWindowFailed = "手势列表面板：创建窗口失败";
// Windows error.
inline constexpr std::string_view kPanelPostFailed = "手势列表面板：投递绘制消息失败 {}";
inline constexpr std::string_view kPanelBitmapFailed = "手势列表面板：创建位图失败";
inline constexpr std::string_view kPanelTextBitmapFailed = "手势列表面板：创建文字位图失败";
// Windows error.
inline constexpr std::string_view kPanelLayeredFailed = "手势列表面板：更新分层窗口失败 {}";
// Number of groups, entry counts as in [5, 3].
inline constexpr std::string_view kPanelShown = "显示手势列表：{} 组，每组 {} 个";
// Entry display name.
inline constexpr std::string_view kPanelChosen = "手势列表选中: {}";
// Windows error text.
inline constexpr std::string_view kToastToActionCenterFailed = "通知转入通知中心失败: {}";
// A capture that could not be saved or copied; the error text.
inline constexpr std::string_view kCaptureOutputFailed = "自定义截图输出失败：{}";
// Error text: the capture session could not start or run.
inline constexpr std::string_view kSnipFailed = "自定义截图失败：{}";
// System error text of one window's capture exclusion.
inline constexpr std::string_view kSnipExclusionFailed = "自定义截图：设置窗口抓屏排除失败：{}";
// The box as box_text writes it.
inline constexpr std::string_view kSnipGestureTooSmall =
    "自定义截图：手势范围太小（{}），改为自己框选";
// kSnipDirectCopy or kSnipDirectRecognize, width, height.
inline constexpr std::string_view kSnipDirect = "自定义截图：按手势范围直接{} {}×{}";
inline constexpr std::string_view kSnipDirectCopy = "复制";
inline constexpr std::string_view kSnipDirectRecognize = "识别";
// Virtual-screen width, height, monitor count, selectable window count,
// milliseconds the capture took.
inline constexpr std::string_view kSnipWindowOpened =
    "自定义截图：{}×{}，{} 个显示器，{} 个窗口，抓屏 {} ms";
inline constexpr std::string_view kSnipNotForeground = "自定义截图：没能切到前台，键盘操作可能无效";
// The WeChat plug-in's failure text, before the system's recognizer runs.
inline constexpr std::string_view kOcrFallback = "文字识别：微信识别失败（{}），改用系统自带的";
// The back end's failure text.
inline constexpr std::string_view kOcrFailed = "文字识别失败：{}";
// Engine name ("system", "wechat"), width, height, segments, whole ms.
inline constexpr std::string_view kOcrDone = "文字识别：{}，{}×{}，{} 行，{} ms";
inline constexpr std::string_view kWechatOcrElevated =
    "文字识别：本程序以管理员身份运行，不加载微信的组件（其文件夹可被普通程序改写）";
// A pin that could not be opened; the error text.
inline constexpr std::string_view kPinFailed = "钉图失败：{}";
}  // namespace win

namespace actions {
// Process id.
inline constexpr std::string_view kElevatedTarget = "前台/目标进程 {} 以管理员身份运行，已提示";
// Error text.
inline constexpr std::string_view kToastFailedUseNotice = "系统通知失败，改用光标旁提示: {}";
// Effect name.
inline constexpr std::string_view kEffectBusy = "特效 {} 正在播放，忽略新的请求";
inline constexpr std::string_view kNoSelectionForUrl = "没有读到选中的文字，未打开网页";
// The key-sequence error as the settings program shows it.
inline constexpr std::string_view kKeysUnparsable = "按键序列错误: {}";
// Action type, error text.
inline constexpr std::string_view kActionFailed = "动作 {} 执行失败: {}";
// kCopyVerb or kCutVerb, then the outcome.
inline constexpr std::string_view kHeldButtonMessageCopy = "按住左键{}：{}";
inline constexpr std::string_view kCopyVerb = "复制";
inline constexpr std::string_view kCutVerb = "剪切";
inline constexpr std::string_view kControlHandledMessage = "焦点控件已处理消息";
inline constexpr std::string_view kControlIgnoredMessage = "控件不处理消息，改发按键";
// The key name as the action gave it.
inline constexpr std::string_view kUnknownSystemKey = "未知系统功能键: {}";
inline constexpr std::string_view kLayoutSkipped = "跳过桌面或外壳窗口的布局动作";
inline constexpr std::string_view kNoRecordingDevice = "麦克风音量：没有默认录音设备";
inline constexpr std::string_view kTypingDirectly =
    "Clipboard contains non-text data or cannot be inspected; typing directly";
}  // namespace actions

namespace labs {
// Seconds.
inline constexpr std::string_view kHotkeyRecorderAbandoned =
    "录制快捷键：设置窗口超过 {}s 没来取按键";
inline constexpr std::string_view kHotkeyRecorderStarted = "录制快捷键：开始";
// Error text: the pet menu lists no characters or skins.
inline constexpr std::string_view kPetMenuWithoutManifest =
    "宠物菜单：角色清单无法读取，不列出角色与键盘皮肤: {}";
// Error text: the pet's picture cannot be built; the pet stays undrawn.
inline constexpr std::string_view kPetSceneFailed = "桌面宠物：画面无法生成，不显示: {}";
// Key-downs taken, packets recorded.
inline constexpr std::string_view kHotkeyRecorderFinished =
    "录制快捷键：结束（收到 {} 次按下，录到 {} 组）";
// Error text. The pet's place after a drag did not reach config.json.
inline constexpr std::string_view kPetPositionNotSaved = "无法保存桌宠位置: {}";
// Error text. The labs thread ends early; the engine goes on without it.
inline constexpr std::string_view kLabsThreadEnded = "实验室窗口线程结束: {}";
inline constexpr std::string_view kHotkeyRecorderDrainTimedOut =
    "录制快捷键：等按键松开超时，结束（收到 {} 次按下，录到 {} 组）";
}  // namespace labs

namespace platform {
// Peer user id, peer process id.
inline constexpr std::string_view kBridgeRefusedPeer =
    "跨进程消息：拒绝其他用户的连接 uid {} pid {}";
// Tag, size in bytes, sender process id (0: unknown). Once per listener.
inline constexpr std::string_view kBridgeDroppedCopyData =
    "跨进程消息：丢弃无法识别的 WM_COPYDATA（标记 {:#x}，{} 字节，进程 {}），此后不再记录";
}  // namespace platform

}  // namespace tw::logtext
