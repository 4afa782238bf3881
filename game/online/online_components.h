#pragma once

/// Makes the online screens known to scene and template data: the login window, the social
/// network's login window and the start-up device login.
void RegisterOnlineComponents();
