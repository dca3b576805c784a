// The game's sounds through Web Audio. The module says which clips started
// (by voice), which looping voices stopped and the listener volume (the sound
// toggle); this plays them. Browsers allow no sound before the player's first
// tap or key, so nothing of Web Audio is made before it: looping voices
// started earlier (the music) begin with that tap, one-shot sounds from
// before are dropped.
//
// The clips' bytes are fetched after the first picture (network only, so the
// menu stays free for the player's first tap). Making the audio context is
// the costly part (a couple of hundred ms of the page's thread on a slow
// phone): it is made, and the clips decoded, only once the first tap's or
// key's own picture is painted, which the page's user activation still
// allows. The build turns each generated "sounds/<name>.wav" into
// "sounds/<name>.opus", which is what is fetched (by its site name: files.js).

import { afterPaint } from './loop.js';
import { siteFile } from './files.js';

export function compressedClip(clip) {
  return clip.replace(/\.wav$/, '.opus');
}

export class Sound {
  constructor({ base = '', onError = () => {} } = {}) {
    this.base = base;
    this.onError = onError;
    this.context = null;
    this.master = null;
    this.volume = 1;
    this.bytes = new Map();    // clip -> Promise<ArrayBuffer | null> (fetched, not decoded)
    this.buffers = new Map();  // clip -> Promise<AudioBuffer | null> (only once the context exists)
    this.fetched = new Set();  // clips whose bytes have arrived
    this.voices = new Map();   // voice id -> { clip, volume, loop, source, gain }
    this.unlocked = false;
    this.ready = null;         // after unlock(): Promise<boolean>, whether there is a context
    this.hidden = false;
  }

  ensureContext() {
    if (this.context) return true;
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return false;
    this.context = new Context();
    this.master = this.context.createGain();
    this.master.gain.value = this.volume;
    this.master.connect(this.context.destination);
    return true;
  }

  // Fetches the clips' bytes (after the first picture); decoding waits for unlock().
  preload(clips) {
    for (const clip of clips) this.fetchClip(clip);
  }

  // A clip's compressed bytes, fetched once. A failure is told once, here.
  fetchClip(clip) {
    if (!this.bytes.has(clip)) {
      const url = this.base + siteFile(compressedClip(clip));
      const p = fetch(url)
        .then((r) => {
          if (!r.ok) throw new Error(`${url}: ${r.status}`);
          return r.arrayBuffer();
        })
        .then((bytes) => {
          this.fetched.add(clip);
          return bytes;
        })
        .catch((error) => {
          this.onError(`sound: cannot load ${clip}: ${error.message || error}`);
          return null;
        });
      this.bytes.set(clip, p);
    }
    return this.bytes.get(clip);
  }

  // A clip decoded, once; only asked for once the context exists. A clip
  // that did not arrive was told already; one that does not decode is told here.
  buffer(clip) {
    if (!this.buffers.has(clip)) {
      const p = this.fetchClip(clip).then((bytes) => {
        if (!bytes) return null;
        return this.context.decodeAudioData(bytes).catch((error) => {
          this.onError(`sound: cannot decode ${clip}: ${(error && error.message) || error}`);
          return null;
        });
      });
      this.buffers.set(clip, p);
    }
    return this.buffers.get(clip);
  }

  // The player's first tap or key: sound may start. The context comes once
  // that tap's picture is painted; the voices started from now on (the
  // music from before, this tap's click) wait for it.
  unlock() {
    if (this.unlocked) return;
    this.unlocked = true;
    this.ready = new Promise((done) => afterPaint(() => {
      try {
        done(this.wake());
      } catch (error) {
        // No context to be had (a browser's limit, say): the game plays on silent.
        this.onError(`sound: no audio: ${(error && error.message) || error}`);
        done(false);
      }
    }));
    for (const [id, v] of this.voices) if (v.loop && !v.source) this.startVoice(id, v);
  }

  wake() {
    if (!this.ensureContext()) return false;
    if (this.hidden) this.context.suspend();
    else this.context.resume();
    // A browser that wants the resume inside a gesture gets it at the next one.
    if (this.context.state !== 'running' && !this.hidden) {
      const again = () => {
        removeEventListener('pointerup', again, true);
        removeEventListener('keydown', again, true);
        if (!this.hidden) this.context.resume();
      };
      addEventListener('pointerup', again, true);
      addEventListener('keydown', again, true);
    }
    for (const clip of this.bytes.keys()) this.buffer(clip);
    return true;
  }

  // One change list: started voices, stopped voices, the listener volume.
  apply(changes) {
    if (typeof changes.volume === 'number' && changes.volume !== this.volume) {
      this.volume = changes.volume;
      if (this.master) this.master.gain.value = this.volume;
    }
    for (const id of changes.stopped || []) this.stopVoice(id);
    for (const s of changes.sounds || []) {
      const v = { clip: s.clip, volume: s.volume, loop: !!s.loop, source: null, gain: null };
      if (v.loop) this.voices.set(s.voice, v);
      if (this.unlocked) this.startVoice(s.voice, v);
    }
  }

  startVoice(id, v) {
    this.ready.then((ok) => (ok ? this.buffer(v.clip) : null)).then((buffer) => {
      if (!buffer || (v.loop && this.voices.get(id) !== v) || v.source) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = v.loop;
      const gain = this.context.createGain();
      gain.gain.value = v.volume;
      source.connect(gain).connect(this.master);
      source.start();
      v.source = source;
      v.gain = gain;
      if (!v.loop) source.onended = () => gain.disconnect();
    });
  }

  stopVoice(id) {
    const v = this.voices.get(id);
    if (!v) return;
    this.voices.delete(id);
    if (v.source) {
      v.source.stop();
      v.gain.disconnect();
    }
  }

  // The page was hidden or shown again: the music pauses with the game.
  pause(hidden) {
    this.hidden = hidden;
    if (!this.context || !this.unlocked) return;
    if (hidden) this.context.suspend();
    else this.context.resume();
  }

  // For the tests and the curious: what plays now.
  state() {
    return {
      context: this.context ? this.context.state : 'none',
      volume: this.volume,
      fetched: [...this.fetched],
      looping: [...this.voices.values()].filter((v) => v.source).map((v) => v.clip),
    };
  }
}
