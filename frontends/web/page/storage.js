// Saved progress in the browser: the game's seven keys in localStorage, each
// as its decimal text under "trivia.<key>" (the prefix keeps them apart from
// anything else served from the same origin). The module reads and writes
// them through its two store imports; it parses the text itself, so a damaged
// value reads 0 for that key alone and the others are kept.
//
// localStorage can be missing or refuse a write (storage turned off, private
// windows, a full quota): reads then find nothing and a refused write is
// reported once through `onError`, and the game plays on: set() answers
// false, so the module shows that progress is not being saved.

export const PREFIX = 'trivia.';

export function makeStore({ storage = globalThis.localStorage, onError = () => {} } = {}) {
  let reported = false;
  const report = (what, error) => {
    if (reported) return;
    reported = true;
    onError(`storage: ${what}: ${error && error.message ? error.message : error}; progress is kept only while the page is open`);
  };
  const memory = new Map();  // what could not be kept, so the game at least reads back its own writes
  return {
    get(key) {
      if (memory.has(key)) return memory.get(key);
      try {
        return storage ? storage.getItem(PREFIX + key) : null;
      } catch (error) {
        report('cannot read', error);
        return null;
      }
    },
    set(key, value) {
      try {
        if (!storage) throw new Error('no localStorage');
        storage.setItem(PREFIX + key, value);
        memory.delete(key);
        return true;
      } catch (error) {
        memory.set(key, value);
        report('cannot write', error);
        return false;
      }
    },
  };
}
