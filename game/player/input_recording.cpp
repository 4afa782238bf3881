/*
 * Records the commands sent on the bus against a fixed-step count, or sends a stored run back at
 * the same steps. One Session in a static slot holds the state of either mode, and starting
 * another replaces it. The count begins when the named scene loads: from then on the bus observer
 * appends to the model, or onFrameBegin sends from it and onFrameEnd asks the application to quit
 * at the end step. A recording reaches the disk through Finish, so that call must come before
 * Reset or a new start, which discard the session.
 */
#include "game/player/input_recording.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "engine/app/application.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/player/network_manager.h"

namespace {
// 64 shifted left by 20 is 67,108,864 bytes (64 MiB), the size limit Load passes to readWholeFile.
constexpr std::size_t kMaxRecordingBytes = 64u << 20;

bool IsCommandText(const std::string& text) {
    static const std::array<const char*, 9> commands{
        ConstantsManager::MoveLeftDown, ConstantsManager::MoveLeftUp, ConstantsManager::MoveRightDown,
        ConstantsManager::MoveRightUp,  ConstantsManager::JumpDown,   ConstantsManager::JumpUp,
        ConstantsManager::FireDown,     ConstantsManager::FireUp,     ConstantsManager::Grenade};
    for (const char* c : commands) {
        if (text == c) return true;
    }
    return false;
}

// Accepts the text only when from_chars consumes all of it: "48" parses, while "48x" stops at the
// x and is refused. A value too large for T fails through ec, and so does a minus sign when T is
// unsigned.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The runtime side: watches the scene loads, counts the steps, records and feeds commands.
class Session : public engine::IFrameListener {
public:
    engine::Runtime* runtime = nullptr;
    std::string sceneName;
    std::optional<std::uint64_t> base;  // fixed step count when the scene was in place
    bool recording = false;
    std::string path;
    InputRecordingModel model;
    bool replaying = false;
    // Index of the first command not yet sent; it only moves forward, up to entries.size().
    std::size_t next = 0;
    // Keeps the quit request and its log line to one per replay, since frames may still run after
    // the request.
    bool finished = false;

    // Steps since the scene was in place: with base 120 and a fixed step count of 168 this is 48.
    // Empty until the loaded listener has set base.
    std::optional<std::uint64_t> step() const {
        if (!base) return std::nullopt;
        return engine::Time::fixedStepCount() - *base;
    }

    void onFrameBegin() override {
        if (!replaying) return;
        const auto now = step();
        if (!now) return;
        INetworkManager* bus = NetworkManager::Instance();
        // A frame can run several fixed steps, so everything due by now is sent, not just exact
        // matches. With entries at 48, 49 and 52 and now at 50, the first two go out and the third
        // waits. The index advances even when there is no bus, so those commands are dropped
        // rather than sent late.
        while (next < model.entries.size() && model.entries[next].step <= *now) {
            const std::string& command = model.entries[next++].command;
            if (bus) bus->SendMessage(NetworkItemCreator::CreateNetworkItem(EnumNetworkItemName::PlayerInput, command));
        }
    }

    void onFrameEnd() override {
        // A model without an end step never stops the run from here; FromText refuses such
        // recordings, but a model built in code may lack one.
        if (!replaying || finished || !model.end) return;
        const auto now = step();
        if (now && *now >= *model.end) {
            finished = true;
            engine::Log::info("Replay finished at step " + std::to_string(*now));
            if (engine::Application* app = engine::Application::current()) app->requestQuit();
        }
    }
};

std::unique_ptr<Session>& session() {
    static std::unique_ptr<Session> s;
    return s;
}

// Makes s the current session. Reset runs first so that the previous session is taken off its
// runtime while it still exists.
void Attach(engine::Runtime& runtime, std::unique_ptr<Session> s) {
    InputRecording::Reset();
    s->runtime = &runtime;
    runtime.addFrameListener(s.get());
    // The listener looks the session up at each load instead of capturing it, because Reset does
    // not remove this listener and a captured pointer could dangle. Once base is set, a reload of
    // the same scene does not restart the count.
    runtime.scenes().addLoadedListener([](const std::string& name) {
        Session* current = session().get();
        if (!current || name != current->sceneName || current->base) return;
        current->base = engine::Time::fixedStepCount();
    });
    // Moving the unique_ptr leaves the Session at the same address, so the pointer given to
    // addFrameListener stays valid.
    session() = std::move(s);
}
}  // namespace

std::string InputRecordingModel::ToText() const {
    std::ostringstream out;
    out << Header << "\n" << "world " << world << "\n" << "stage " << stage << "\n" << "seed " << seed << "\n";
    for (const Entry& e : entries) out << e.step << " " << e.command << "\n";
    if (end) out << "end " << *end << "\n";
    return out.str();
}

// Parses line by line and throws at the first problem. The counter includes blank and comment
// lines, so the number in a message matches the line in a text editor.
InputRecordingModel InputRecordingModel::FromText(const std::string& text) {
    InputRecordingModel model;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("input recording line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        // Text with Windows line ends leaves a carriage return after getline; kept, it would make
        // the header and command comparisons fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != Header) fail("expected \"" + std::string(Header) + "\"");
            continue;
        }
        // Blank lines and # comments are skipped only after the header, which must be the very
        // first line.
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        // Exactly one space is allowed: "48 JumpDown" splits into 48 and JumpDown, while a doubled
        // or trailing space is refused.
        if (space == std::string::npos || line.find(' ', space + 1) != std::string::npos) {
            fail("expected two words, got \"" + line + "\"");
        }
        const std::string first = line.substr(0, space), second = line.substr(space + 1);
        // Checked before the first word is looked at, so a second end line is refused as well.
        if (model.end) fail("nothing may follow the end line");
        if (first == "world" || first == "stage") {
            int value = 0;
            if (!ParseNumber(second, value) || value < 1) fail("bad " + first + " \"" + second + "\"");
            (first == "world" ? model.world : model.stage) = value;
        } else if (first == "seed") {
            if (!ParseNumber(second, model.seed)) fail("bad seed \"" + second + "\"");
        } else if (first == "end") {
            std::uint64_t step = 0;
            if (!ParseNumber(second, step)) fail("bad end step \"" + second + "\"");
            // The end may share the last command's step: after a command at 48, end 48 passes and
            // end 47 fails.
            if (!model.entries.empty() && step < model.entries.back().step) fail("the end comes before a command");
            model.end = step;
        } else {
            Entry entry;
            if (!ParseNumber(first, entry.step)) fail("bad step \"" + first + "\"");
            if (!IsCommandText(second)) fail("unknown command \"" + second + "\"");
            // Equal steps are fine, as several commands can fall in one step. Order matters
            // because onFrameBegin stops at the first entry that is not yet due.
            if (!model.entries.empty() && entry.step < model.entries.back().step) fail("steps go backwards");
            entry.command = second;
            model.entries.push_back(std::move(entry));
        }
    }
    if (number == 0) throw std::runtime_error("input recording is empty");
    // A run is written whole with its end step: a recording without one was cut short.
    if (!model.end) throw std::runtime_error("input recording has no end line: it was cut short");
    return model;
}

InputRecordingModel InputRecordingModel::Load(const std::string& path) {
    std::error_code ec;
    // The overload with an error code returns false instead of throwing, so a missing path and a
    // directory both end in the message below.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error("cannot read input recording '" + path + "': it is not a file");
    }
    std::string text, error;
    if (!engine::readWholeFile(path, text, kMaxRecordingBytes, &error)) {
        throw std::runtime_error("cannot read input recording '" + path + "': " + error);
    }
    try {
        return FromText(text);
    } catch (const std::exception& e) {
        // Puts the path in front of the parser's message, which knows only the line number.
        throw std::runtime_error(path + ": " + e.what());
    }
}

bool InputRecordingModel::Save(const std::string& path) const {
    std::string error;
    if (engine::writeFileAtomically(path, ToText(), &error)) return true;
    engine::Log::error("Cannot write input recording '" + path + "': " + error);
    return false;
}

void InputRecording::StartRecording(engine::Runtime& runtime, const std::string& path, int world, int stage,
                                    std::uint64_t seed, const std::string& sceneName) {
    auto s = std::make_unique<Session>();
    s->sceneName = sceneName;
    s->recording = true;
    s->path = path;
    s->model.world = world;
    s->model.stage = stage;
    s->model.seed = seed;
    Attach(runtime, std::move(s));
    // Set after Attach, because Attach resets a session that was still recording and that clears
    // the observer. Like the loaded listener, this one looks up the current session at each
    // message.
    NetworkManager::SetObserver([](const NetworkItemModel& message) {
        Session* current = session().get();
        if (!current || !current->recording || message.EnumNetworkItemName != EnumNetworkItemName::PlayerInput) return;
        const auto step = current->step();
        if (!step) return;  // before the game scene: menus, not play
        current->model.entries.push_back({*step, message.Value});
    });
}

void InputRecording::StartReplay(engine::Runtime& runtime, InputRecordingModel recording, const std::string& sceneName) {
    auto s = std::make_unique<Session>();
    s->sceneName = sceneName;
    s->replaying = true;
    s->model = std::move(recording);
    Attach(runtime, std::move(s));
}

bool InputRecording::Finish() {
    Session* s = session().get();
    if (!s || !s->recording) return true;
    // If the scene never loaded, the end is 0. No commands can have been stored in that case, so
    // the written file still parses.
    s->model.end = s->step().value_or(0);
    const bool written = s->model.Save(s->path);
    if (written) {
        engine::Log::info("Input recording written: " + s->path + " (" + std::to_string(s->model.entries.size()) +
                          " commands, " + std::to_string(*s->model.end) + " steps)");
    }
    s->recording = false;
    return written;
}

bool InputRecording::IsReplaying() { return session() && session()->replaying; }

std::optional<std::uint64_t> InputRecording::CurrentStep() {
    return session() ? session()->step() : std::nullopt;
}

// The subtraction cannot wrap, since next never passes the number of entries.
std::size_t InputRecording::PendingReplayCommands() {
    Session* s = session().get();
    return s && s->replaying ? s->model.entries.size() - s->next : 0;
}

void InputRecording::Reset() {
    if (Session* s = session().get()) {
        // The session's runtime may already be gone, so its pointer is only compared with the
        // current one and the call goes through the current one. The listener must come off before
        // the session is destroyed, because the runtime was given a raw pointer.
        if (engine::Runtime* runtime = engine::Runtime::currentOrNull(); runtime && runtime == s->runtime) {
            runtime->removeFrameListener(s);
        }
        if (s->recording) NetworkManager::SetObserver(nullptr);
    }
    session().reset();
}
