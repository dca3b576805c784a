// The game's sounds through Web Audio. The module says which clips started
// (by voice), which looping voices stopped and the listener volume (the sound
// toggle); this plays them. Browsers allow no sound before the player's first
// tap or key, so the context is resumed then: looping voices started earlier
// (the music) begin at that moment, one-shot sounds from before are dropped.
// The clips are fetched after the first picture, compressed: the build turns
// each generated "sounds/<name>.wav" into "sounds/<name>.opus".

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
    this.buffers = new Map();  // clip -> Promise<AudioBuffer | null>
    this.voices = new Map();   // voice id -> { clip, volume, loop, source, gain }
    this.unlocked = false;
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

  // Starts fetching and decoding the clips (after the first picture).
  preload(clips) {
    if (!this.ensureContext()) return;
    for (const clip of clips) this.buffer(clip);
  }

  buffer(clip) {
    if (!this.buffers.has(clip)) {
      const url = this.base + compressedClip(clip);
      const p = fetch(url)
        .then((r) => {
          if (!r.ok) throw new Error(`${url}: ${r.status}`);
          return r.arrayBuffer();
        })
        .then((bytes) => this.context.decodeAudioData(bytes))
        .catch((error) => {
          this.onError(`sound: cannot load ${clip}: ${error.message || error}`);
          return null;
        });
      this.buffers.set(clip, p);
    }
    return this.buffers.get(clip);
  }

  // The player's first tap or key: sound may start now.
  unlock() {
    if (this.unlocked || !this.ensureContext()) return;
    this.unlocked = true;
    if (!this.hidden) this.context.resume();
    for (const [id, v] of this.voices) if (v.loop && !v.source) this.startVoice(id, v);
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
      if (this.unlocked && this.context) this.startVoice(s.voice, v);
    }
  }

  startVoice(id, v) {
    this.buffer(v.clip).then((buffer) => {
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
      looping: [...this.voices.values()].filter((v) => v.source).map((v) => v.clip),
    };
  }
}
