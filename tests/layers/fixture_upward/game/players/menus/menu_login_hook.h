// A menu header that uses the login screen, a lower concern: the check must let it be.
#pragma once
#include "game/players/login/login_screen.h"
