// The history of the look for undo and redo: the controls' values before each change, and
// those undone since. A drag of a wheel is one change however many moves it sends; a change
// that leaves every value as it was is none.
"use strict";

function sameValues(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

class LookHistory {
  constructor() {
    this.past = [];
    this.future = [];
    this.gesture = null; // the drag that the latest entry of `past` was made by
  }

  // After a change from `before` to `after`; `gesture` is the drag that made it, or null.
  record(before, after, gesture = null) {
    if (sameValues(before, after)) return;
    this.future = [];
    if (gesture !== null && gesture === this.gesture) return;
    this.gesture = gesture;
    this.past.push(before.slice());
  }

  // The values to go back (or forward) to from `current`, or null where there are none.
  undo(current) {
    return this.step(this.past, this.future, current);
  }

  redo(current) {
    return this.step(this.future, this.past, current);
  }

  step(from, to, current) {
    if (from.length === 0) return null;
    this.gesture = null;
    to.push(current.slice());
    return from.pop();
  }

  canUndo() {
    return this.past.length > 0;
  }

  canRedo() {
    return this.future.length > 0;
  }
}
