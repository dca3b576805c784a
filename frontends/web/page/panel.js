// The page's own modal panels, outside the game: a line and one button, in
// the player's language (the module's words, engine/ui/FrontWords.h). Used
// while another tab plays (tabs.js) and after the player has quit (goodbye.js).

// Shows `dialog` (a <dialog> holding a <p> and a <button>) with the words of
// the language `lang` (a tag, as the change list's "lang"), and waits for its
// button. Returns { pressed, say(lang) }: say() words it again in another.
export function panel(dialog, game, lang, line, button) {
  const text = dialog.querySelector('p');
  const press = dialog.querySelector('button');
  const say = (tag) => {
    const words = game.words(tag);
    dialog.lang = tag;
    text.textContent = words[line];
    press.textContent = words[button];
  };
  say(lang);
  // Escape would close a modal dialog: here it leaves the page where it is.
  dialog.oncancel = (event) => event.preventDefault();
  if (!dialog.open) dialog.showModal();
  press.focus();
  const pressed = new Promise((done) => {
    press.onclick = () => {
      press.onclick = null;
      dialog.close();
      done();
    };
  });
  return { pressed, say };
}
