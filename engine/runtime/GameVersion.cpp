/*
 * Keeps the version in three plain statics, all zero until Set is called; neither Set nor Get
 * takes a lock.
 */
#include "engine/runtime/GameVersion.h"

namespace zyn {

int GameVersion::s_Major = 0;
int GameVersion::s_Minor = 0;
int GameVersion::s_Build = 0;

void GameVersion::Set(int major, int minor, int build)
{
    s_Major = major;
    s_Minor = minor;
    s_Build = build;
}

void GameVersion::Get(int & major, int & minor, int & build)
{
    major = s_Major;
    minor = s_Minor;
    build = s_Build;
}

} // namespace zyn
