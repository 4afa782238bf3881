#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

/// A user offered in the social network's login window.
struct SocialLoginChoice {
    std::string id;
    std::string name;
};

/// The social network's login window: one button per test user and Cancel, over everything
/// else (the busy indicator included). A pick or Cancel closes it and answers the user's id,
/// or "" for Cancel. Scene fields, paths below this entity: "window", "userList",
/// "cancelButton"; "userButton" is the template of a user's button (a UIButton with a UIText
/// "Label"), laid out downwards `buttonSpacing` apart.
class SocialLoginDialogComponent : public engine::Component {
public:
    static constexpr const char* Template = "UI/SocialLoginDialog";

    std::string window = "Window";
    std::string userList = "Window/Users";
    std::string cancelButton = "Window/CancelButton";
    std::string userButton = "UI/SocialUserButton";
    float buttonSpacing = 84.0f;

    /// The live window, made from its template when there is none. Opens it with `users`; an
    /// earlier open that was not answered is answered with Cancel first.
    static void Open(const std::vector<SocialLoginChoice>& users, std::function<void(const std::string&)> onPicked);
    static SocialLoginDialogComponent* Instance();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onDestroy() override;

    void OnClickUserButton(const std::string& id);
    void OnClickCancelButton();
    bool IsOpen() const;
    /// The ids offered now, in order.
    const std::vector<std::string>& OfferedIds() const { return _offered; }

private:
    void Show(const std::vector<SocialLoginChoice>& users, std::function<void(const std::string&)> onPicked);
    void Answer(const std::string& id);

    std::function<void(const std::string&)> _onPicked;
    std::vector<std::string> _offered;
};
