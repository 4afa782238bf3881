#pragma once
#include <deque>
#include <string>
#include <vector>

#include "game/arena/multiplayer_service.h"
#include "game/arena/multiplayer_service_manager.h"

// A multiplayer service of the test's own, on the main thread: it answers each request at once
// (through the reply, so the answer comes at the next frame's inbox as a real one does) from a
// script of answers, keeps what the game asked for, and reports objects back as the relay would.
class FakeMultiplayerService : public IMultiplayerService {
public:
    struct SentCall {
        std::uint32_t viewId;
        std::string name;
        NetworkValues values;
    };

    // The script. An empty join list answers "no open room"; an empty create list makes the room.
    std::string connectFailure;  // non-empty: Connect fails with this cause
    std::deque<RoomAnswerModel> joinAnswers;
    std::deque<RoomAnswerModel> createAnswers;
    std::string userId = "ann";
    double time = 100.0;

    // What the game asked for, in order: "Connect", "JoinRandom", "Create default", "Nickname x",
    // "Leave", "Scene MultiplayerScene", "Instantiate MultiplayerCharacter".
    std::vector<std::string> asked;
    std::vector<RoomOptionsModel> createdWith;
    std::vector<NetworkObjectModel> instantiated;
    std::vector<SentCall> calls;
    std::vector<SentCall> states;
    bool connected = false;
    bool inRoom = false;
    bool master = false;

    static RoomAnswerModel Joined(const std::string& scene = "") {
        RoomAnswerModel answer;
        answer.joined = true;
        answer.roomName = "default";
        answer.scene = scene;
        return answer;
    }
    static RoomAnswerModel Refused(const std::string& message, bool nameExists = false) {
        RoomAnswerModel answer;
        answer.code = nameExists ? 2 : 1;
        answer.message = message;
        answer.nameExists = nameExists;
        return answer;
    }

    // The connection drops, as the relay client reports it.
    void Drop(const std::string& cause) {
        connected = inRoom = master = false;
        MultiplayerServiceManager::Disconnected(cause);
    }

    void Connect(ServiceReply<ServiceDone> reply) override {
        asked.push_back("Connect");
        if (!connectFailure.empty()) return reply.Fail(connectFailure);
        connected = true;
        reply.Succeed({});
    }
    bool IsConnected() const override { return connected; }
    void JoinRandomRoom(ServiceReply<RoomAnswerModel> reply) override {
        asked.push_back("JoinRandom");
        RoomAnswerModel answer = Refused("No open room");
        if (!joinAnswers.empty()) {
            answer = joinAnswers.front();
            joinAnswers.pop_front();
        }
        inRoom = answer.joined;
        reply.Succeed(answer);
    }
    void CreateRoom(const RoomOptionsModel& options, ServiceReply<RoomAnswerModel> reply) override {
        asked.push_back("Create " + options.name);
        createdWith.push_back(options);
        RoomAnswerModel answer = Joined();
        if (!createAnswers.empty()) {
            answer = createAnswers.front();
            createAnswers.pop_front();
        }
        inRoom = master = answer.joined;
        reply.Succeed(answer);
    }
    void SetNickName(const std::string& nickname) override { asked.push_back("Nickname " + nickname); }
    void LeaveRoom() override {
        asked.push_back("Leave");
        inRoom = master = false;
    }
    bool InRoom() const override { return inRoom; }
    bool IsMasterClient() const override { return master; }
    void SetRoomScene(const std::string& sceneName) override { asked.push_back("Scene " + sceneName); }
    std::string UserId() const override { return userId; }
    void Instantiate(const std::string& templateName, engine::Vec2 position, float rotation, int group) override {
        asked.push_back("Instantiate " + templateName);
        NetworkObjectModel object;
        object.viewId = nextViewId++;
        object.ownerUserId = userId;
        object.templateName = templateName;
        object.position = position;
        object.rotation = rotation;
        object.group = group;
        instantiated.push_back(object);
        MultiplayerServiceManager::Instantiated(object);
    }
    void SendCall(std::uint32_t viewId, const std::string& name, const NetworkValues& values) override {
        calls.push_back({viewId, name, values});
    }
    void SendState(std::uint32_t viewId, const NetworkValues& values) override { states.push_back({viewId, "", values}); }
    double Time() const override { return time; }
    float SendRate() const override { return 20.0f; }

    std::uint32_t nextViewId = 1;
};
