#pragma once
// The WebAssembly module's face to its host: the page (frontends/web/page) or
// node (build-web/trivia-node). One module, wasm32-wasi, built as a reactor:
// the host instantiates it, calls `_initialize()` once, then the exports
// below. Everything runs on the host's one thread, one call at a time; game
// time moves only inside trivia_frames, trivia_tap, trivia_tap_path,
// trivia_back and the driver commands that run frames.
//
// Files: build-web/trivia.wasm (node's; the page's copy in build-web/site is
// named by its content hash), frontends/web/js/wasi.js (the WASI imports,
// shared by page and node).
//
// --- Imports
// WASI preview 1, module "wasi_snapshot_preview1", only these seven:
//   fd_write        the diagnostic log on fd 2 (nothing else is written)
//   fd_close, fd_seek   linked in by the C library's stdio, never called
//   random_get      the seed when the host gives none
//   environ_get, environ_sizes_get   an empty environment
//   proc_exit       the C library's exit; the game never calls it
// A fatal error of the engine (an assertion) traps (WebAssembly.RuntimeError
// "unreachable"): the module is dead after it; the host reports it and stops
// calling. frontends/web/js/wasi.js answers these (and clock_time_get and
// fd_fdstat_get, should a later build ask for them). A test checks the list
// against the built module.
//
// Module "trivia": the persistent store, the seven keys of saved progress
// ("dil", "altin", "level", "acikLeveller", "skor1", "skor2", "skor3"). Keys
// and values are UTF-8 bytes in the module's memory, not NUL-terminated.
//   store_get(key_ptr, key_len, out_ptr, out_cap) -> i32
//       copies the stored text of the key into out (at most out_cap bytes)
//       and returns its full byte length, or -1 when the key is absent.
//   store_set(key_ptr, key_len, val_ptr, val_len) -> i32
//       stores the text (a decimal integer, e.g. "-12") under the key; the
//       value must be kept (localStorage, or node's file) when it returns 0.
//       Non-zero: the host could not keep it (a full quota, storage turned
//       off). The module then keeps the value in memory for the session (its
//       reads answer it), puts the save notice in the change list ("notice")
//       and offers every refused key again with each later write, until the
//       host keeps them all. (A host that returns nothing returns 0.)
// The module asks for a key the first time the game reads it and keeps its
// own copy from then on. A stored text that is not a 32-bit decimal integer
// (or longer than out_cap) reads 0 for that key alone, is logged once
// ("store: key \"dil\" holds the text \"abc\", not a 32-bit integer; it reads
// 0 until written"), and the next write of the key repairs it; the other keys
// are kept. The host may prefix the keys where
// it keeps them (the page's choice).
//
// --- Exports (extern "C"; i32 unless said; ptr is an offset in memory)
// Strings in: the host copies UTF-8 bytes into a buffer from trivia_alloc and
// passes (ptr, len); it frees the buffer after the call.
// Text out: the calls marked "-> out" leave UTF-8 text at trivia_out_ptr(),
// trivia_out_len() bytes long, valid until the next export call.
//
//   trivia_alloc(n) -> ptr            n bytes for the host to fill
//   trivia_free(ptr)
//   trivia_out_ptr() -> ptr
//   trivia_out_len() -> i32
//   trivia_log(ptr, len)              adds a line to the diagnostic log (the
//                                     host's own news, e.g. a store file moved
//                                     aside); callable before trivia_start,
//                                     such lines are logged first at start
//   trivia_words(ptr, len) -> i32     -> out, returns out's length
//       the words the page says itself, in the language of the tag ("tr",
//       "en", "es", "fr", as the change list's "lang"; English for any
//       other), as one JSON object:
//       {"openElsewhere", "takenElsewhere", "playHere"} (the panel while
//       another tab plays), {"goodbye", "playAgain"} (the page after Quit),
//       {"turnUpright"} (the notice on a phone held sideways), from
//       engine/ui/FrontWords.h; callable before trivia_start
//   trivia_advert_picture() -> i32    -> out, returns out's length
//       where the house advert's parts stand (engine/ads/AdvertWords.h), in
//       its own 1080x1920 frame and in drawing order, as one JSON object:
//       {"parts": [{"part": "emblem" | "title" | "card" | "tagline" | "play"
//                   | "tag" | "close" | "reward" | "track", "rect": [x, y, w, h]}],
//        "cards": [{"rank": "K", "suit": "♥", "red": true}],  one a "card" part
//        "corner": [x, y, w, h], "middle": [x, y, w, h]}   a card's faces, in its rect
//       callable before trivia_start
//   trivia_start(seed_lo, seed_hi, has_seed, ads_fill) -> i32   -> out
//       makes the game: checks the built-in scenes, wires the store imports,
//       loads scene 0 and runs its moments, as `build/trivia` starts.
//       seed_lo/hi: the 64-bit seed's halves, used when has_seed is 1 (else
//       the draws are seeded from random_get); ads_fill 1: every advert load
//       completes after 1 s of game time, 0: every load fails.
//       Returns 0; non-zero when the start failed, and out is the one-line
//       message (a broken scene names its file, object path and field). A
//       second call returns 1 ("already started"). Every export below does
//       nothing (returns 1 or 0) before a successful start.
//   trivia_command(ptr, len) -> i32   -> out
//       one line of the driver protocol of `build/trivia --driver` (the same
//       Driver code): out holds its result lines and its status line, each
//       ending in "\n". Returns 0 after "ok", 1 after "error: ...", 2 after
//       "quit" (the host then ends, exit code 0). `shot` answers an error.
//   trivia_frames(n) -> i32           runs n frames of 1/60 s (n <= 100000);
//                                     returns how many ran (0 while paused)
//   trivia_tap(x f32, y f32) -> i32   one frame in which a finger taps the
//       canvas point (1080x1920 canvas units, y down). While an advert shows
//       the tap is the advert's: its close button is the rect
//       [910, 40, 140, 140] once "closable". Returns 1 if a button (or the
//       shown advert) took the tap, else 0.
//   trivia_tap_path(ptr, len) -> i32  one frame that taps the centre of the
//       shown object at the path; 0 ok, 1 no shown object has that path
//   trivia_back() -> i32              one frame in which the back key went
//       down (under an advert: it closes the advert where the close button
//       would); returns 1 if it ran
//   trivia_key(i32 key) -> i32       a key the player pressed, by the rule
//       every front end shares (engine/ui/Keys.h): `key` is the character it
//       types (a Unicode code point) or 27 for Escape. Escape is the back key
//       (as trivia_back); A-D, a-d and 1-4 run one frame that taps the shown
//       answer button of that letter, if one shows and no advert does.
//       Returns 1 when the key means something to the game (the host then
//       keeps it from the browser), 0 for any other key (nothing runs).
//   trivia_pause(i32 paused)          1: the page is hidden; no frame runs
//       (frames, taps and back are refused) until trivia_pause(0)
//   trivia_changes() -> i32           -> out, returns out's length
//       one JSON object: what changed since the last call (the first call
//       after the start lists everything, "full": true). 0, and out empty,
//       when nothing is new: the list would be a quiet one (no node listed
//       or removed, no sound started or stopped, nothing opened, no quit, no
//       advert) that says just what the last one said.
//   trivia_wake() -> f64              game seconds from now for which frames
//       without input would change nothing the page is told (the page may
//       sleep that long, then run those frames at once): the next delayed
//       call, the advert network's next answer, or a component that waits;
//       0 when the next frame may change something (a clock, an advert's
//       countdown, a motion the page does not play itself); Infinity when
//       nothing is timed. A node's "motion" (below) is the page's to play
//       and wakes nothing.
//
// The advert countdown: under trivia_frames/tap/back an interstitial can be
// closed once it has shown 3 s; a rewarded advert can be closed at any time
// (earning nothing before 5 s) and earns its 20 gold and closes itself at 5 s.
// The earned reward reaches the game in the same frame's notification pump,
// after the advert has closed (never inside the call that showed it).
// The driver's `ad watch` / `ad close` finish an advert at once, as natively.
//
// trivia_changes():
// {
//   "scene": 3, "sceneName": "Oyun", "aspect": 0.5625,
//   "lang": "en",           the player's language as the game told the host
//                           ("tr", "en", "es", "fr"; "en" while none is
//                           chosen): the page's lang, and its own words' (trivia_words)
//   "full": false,          true: drop every node you hold first
//   "removed": ["path", ...],  nodes no longer shown (hidden or gone); a
//                              removed parent's children are listed too
//   "say": ["Time left 50"],  what the live region says now, as the scenes
//                              mark it (engine/ui/Announce.h): a text that
//                              changed, a clock at its marked seconds
//   "focus": "Canvas/SoruSistemi/A" | "",  the button the keyboard focus is on
//                           by the rule every front end shares
//                           (engine/ui/Focus.h), "" for none; the page moves
//                           its focus there when this changes, and when the
//                           element the player had focused goes away
//   "notice": "" | "...",   while progress cannot be saved (a refused
//                           store_set): the save notice in the player's language
//                           (engine/ui/SaveNotice.h), to show over the game;
//                           "" while saving works
//   "nodes": [              nodes new or changed, parents before children
//     {"path": "Canvas/SoruSistemi/A", "parent": "Canvas/SoruSistemi" | null,
//      "order": 4,          index among the parent's shown children (drawing
//                           order: a higher order draws on top)
//      "rect": [x, y, w, h],  absolute, canvas units
//      "image": {"asset": "butonBg" | "", "color": [r, g, b, a]} | null,
//      "text": {"text": "...", "size": 56, "color": [r, g, b, a],
//               "align": "left" | "centre" | "right", "bold": false,
//               "heading": true     only on a scene's or a panel's title,
//               "spoken": "100 gold"   only where a screen reader says the
//                                   text otherwise (engine/ui/Spoken.h)} | null,
//      "button": {"interactable": true, "label": "..."} | null,
//      "motion": {"times": [0, 1.6, 3.2], "scale": [1, 1.07, 1],
//                 "alpha": [0.8, 1, 0.8], "x": [], "y": [],
//                 "duration": 3.2, "loop": true, "running": true, "at": 0.5}
//                           only on a node whose Keyframes the page plays
//                           itself (an image alone: no text, button or shown
//                           child). "rect" and the image's colour are then
//                           the authored ones; at each key (times, seconds
//                           into a cycle of `duration`) the node is offset by
//                           x, y, scaled about its centre by scale and its
//                           opacity multiplied by alpha (an empty track stays
//                           as authored), eased between keys by
//                           u*u*(3-2*u) (cubic-bezier(1/3, 0, 2/3, 1)),
//                           holding the first key before it and the last
//                           after it. "at": seconds into the cycle as of this
//                           list; "running": false while game time stands
//                           still (an advert). Its phase moving on lists
//                           nothing: the node is listed again only when
//                           anything else changes, and without "motion" once
//                           the animation has ended (then drawn as it ended)}
//   ],                      a node carries every property each time it is
//                           listed: replace it whole. "nodes" is the object's
//                           last member, its keys in the order above
//   "ad": null | {"kind": "interstitial" | "rewarded", "elapsed": s,
//                 "closable": b, "progress": 0..1, "remaining": s,
//                 "seconds": 3,   `remaining` as the player reads it, whole
//                                 seconds rounded up (the countdown's figure)
//                 "close": [910, 40, 140, 140],
//                 "words": {"tag", "tagline", "play", "rewardIn", "unit",
//                           "earned", "title", "close" (the close button's
//                           name), "closeMark" (what it shows: "×")}},  in the
//                 player's language; the advert is present in every call while shown
//   "sounds": [{"voice": 7, "clip": "sounds/click.wav", "volume": 1,
//               "loop": false}],   started since the last call; volume is the
//                                  source's (scale it by "volume" below)
//   "stopped": [7],         looping voices stopped since the last call
//   "volume": 1,            the listener volume (the sound toggle), 0..1
//   "opened": ["https://..."],  addresses the game asked to open
//   "quit": false           the game asked to end (the page may close or
//                           show a goodbye; the module keeps answering)
// }
// "label" is the button's accessible name: for the back control (the arrow
// in the corner) "Back" in the player's language; else the text on the button
// itself, else the texts of its shown children joined by " ", else the
// object's name.
// Numbers are rounded to 4 decimals. Paths are the driver's paths (names may
// hold spaces; "/" separates).

#include <cstdint>

#define TRIVIA_EXPORT(name) __attribute__((export_name(#name)))

extern "C" {

TRIVIA_EXPORT(trivia_alloc) void* trivia_alloc(uint32_t n);
TRIVIA_EXPORT(trivia_free) void trivia_free(void* p);
TRIVIA_EXPORT(trivia_out_ptr) const char* trivia_out_ptr();
TRIVIA_EXPORT(trivia_out_len) int32_t trivia_out_len();
TRIVIA_EXPORT(trivia_log) void trivia_log(const char* line, int32_t len);
TRIVIA_EXPORT(trivia_words) int32_t trivia_words(const char* tag, int32_t len);
TRIVIA_EXPORT(trivia_advert_picture) int32_t trivia_advert_picture();
TRIVIA_EXPORT(trivia_start) int32_t trivia_start(uint32_t seedLo, uint32_t seedHi, int32_t hasSeed, int32_t adsFill);
TRIVIA_EXPORT(trivia_command) int32_t trivia_command(const char* line, int32_t len);
TRIVIA_EXPORT(trivia_frames) int32_t trivia_frames(int32_t n);
TRIVIA_EXPORT(trivia_tap) int32_t trivia_tap(float x, float y);
TRIVIA_EXPORT(trivia_tap_path) int32_t trivia_tap_path(const char* path, int32_t len);
TRIVIA_EXPORT(trivia_back) int32_t trivia_back();
TRIVIA_EXPORT(trivia_key) int32_t trivia_key(int32_t key);
TRIVIA_EXPORT(trivia_pause) void trivia_pause(int32_t paused);
TRIVIA_EXPORT(trivia_changes) int32_t trivia_changes();
TRIVIA_EXPORT(trivia_wake) double trivia_wake();

}  // extern "C"
