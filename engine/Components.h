#pragma once
// Everything a game component uses: the component base and its type table,
// the engine and its services.

#include "engine/ads/Ads.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/store/Store.h"
