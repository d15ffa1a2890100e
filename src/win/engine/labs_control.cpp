/*
 * Keeps at most one labs thread in step with the configuration. New settings are compared with
 * those the thread last took, and it is then left alone, sent the new ones over its channel, or
 * stopped and replaced. The record in g_labs belongs to the engine thread alone; the labs thread
 * reports back through the shared atomics tid and finished, and is told to stop through the labs
 * flags and a posted message.
 */
#include "win/engine/labs_control.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "core/os/location/environment.h"
#include "core/os/thread/named_thread.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/pictures.h"
#include "labs/runtime/settings_change.h"
#include "labs/runtime/start.h"
#include "platform/message/message.h"
#include "win/hooks/hooks.h"
#include "win/target/target_windows.h"
#include "win/tray/control_window.h"
#include "win/uia/password_probe.h"

namespace tw::win {
namespace {

namespace p = platform;

// What the engine thread keeps of a started labs thread.
struct LabsThread {
  std::thread thread;
  std::shared_ptr<labs::LabsSettingsChannel> channel;
  // Set by the thread: its message queue's id once it exists, and its end.
  std::shared_ptr<std::atomic<std::uint32_t>> tid;
  std::shared_ptr<std::atomic<bool>> finished;
  config::LabsSettings settings;  // started or last updated with
};

// Engine thread only.
std::optional<LabsThread> g_labs;

// Ends the thread's wait (WM_NULL); a thread without its queue yet reads
// the flags before it waits.
void wake(const LabsThread& labs) {
  // Zero means the thread has not yet published its id, so there is nothing to post to.
  if (const std::uint32_t tid = labs.tid->load()) (void)p::post_thread_message(tid, 0, 0, 0);
}

}  // namespace

labs::win::LabsOps windows_labs_ops() {
  labs::win::LabsOps ops;
  ops.focus.start_probe = [] { return start_password_focus_probe(); };
  ops.focus.image_path = [](std::uint32_t pid) { return process_image_path(pid); };
  ops.focus.is_fullscreen = [](p::Window w) { return is_fullscreen_window(w); };
  ops.focus.engine_paused = [] { return engine_paused_copy(); };
  ops.make_pictures = [] { return labs::built_in_pictures(); };
  ops.control_window = [] { return control_window(); };
  return ops;
}

void apply_labs_settings(const config::Config& config,
                         const std::optional<std::filesystem::path>& path) {
  apply_labs_settings(config, path, windows_labs_ops());
}

void apply_labs_settings(const config::Config& config,
                         const std::optional<std::filesystem::path>& path, labs::win::LabsOps ops) {
  const config::LabsSettings& next = config.settings.labs;
  labs::LabsFlags& flags = labs::labs_flags();
  // A thread that ended by itself takes no updates; it falls through to stop_labs, which joins it
  // before another starts.
  if (g_labs && !g_labs->finished->load()) {
    const labs::LabsChange change = labs::classify_labs_change(g_labs->settings, next);
    if (change == labs::LabsChange::kSame) {
      // The hints are built from the whole configuration, which may differ even when its labs part
      // does not.
      labs::rebuild_engine_hints(config);
      return;
    }
    // Sent before the wake, so the settings are waiting when the thread looks. If the send fails,
    // the thread is restarted instead.
    if (change == labs::LabsChange::kUpdate && g_labs->channel->send(next)) {
      g_labs->settings = next;
      wake(*g_labs);
      labs::rebuild_engine_hints(config);
      return;
    }
  }
  stop_labs();
  flags.pet_enabled = next.pet.enabled;
  if (!next.pet.enabled) flags.pet_hidden = false;
  if (!next.pet.enabled && !next.keyviz.enabled) {
    flags.labs_paused = false;
    return;
  }
  // Cleared between the join of the old thread and the start of the new one: earlier, the old
  // thread could miss its stop; later, the new one could see a stale request.
  flags.labs_stop_requested = false;
  labs::init_labs_runtime(config, location::process_environment());
  LabsThread labs{.thread = {},
                  .channel = std::make_shared<labs::LabsSettingsChannel>(),
                  .tid = std::make_shared<std::atomic<std::uint32_t>>(0),
                  .finished = std::make_shared<std::atomic<bool>>(false),
                  .settings = next};
  labs::win::LabsStart start{
      .settings = next, .channel = labs.channel, .config_path = path, .ops = std::move(ops)};
  auto thread = spawn_named_thread(
      std::string(labs::win::kLabsThreadName),
      [start = std::move(start), tid = labs.tid, finished = labs.finished]() mutable {
        // Marks the end on every way out of the lambda, whose own shared pointer keeps the flag
        // alive.
        struct Finish {
          std::atomic<bool>& done;
          ~Finish() { done = true; }
        } finish{*finished};
        // The queue exists before its id is handed out.
        p::Message m;
        if (p::peek_message(m)) p::dispatch_message(m);
        *tid = p::current_thread_id();
        labs::win::labs_overlay_main(std::move(start));
      });
  // Without a thread, the run set up by init_labs_runtime is ended again and g_labs stays empty.
  if (!thread) {
    labs::end_labs_run();
    clear_labs_pressed_keys();
    return;
  }
  labs.thread = std::move(*thread);
  g_labs = std::move(labs);
}

void stop_labs() {
  labs::LabsFlags& flags = labs::labs_flags();
  if (flags.labs_running) labs::end_labs_run();
  if (g_labs) {
    // Set before the wake, so the woken thread finds the request; the join then waits until it has
    // left.
    flags.labs_stop_requested = true;
    wake(*g_labs);
    if (g_labs->thread.joinable()) g_labs->thread.join();
    g_labs.reset();
  }
  clear_labs_pressed_keys();
}

}  // namespace tw::win
