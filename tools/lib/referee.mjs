// The referee: plays one game between two engines, judging every move by its
// own rules (board.mjs) and keeping both clocks. Nothing here trusts an
// engine's idea of the rules.
import { Board } from './board.mjs';
import { EngineFault } from './engine.mjs';

const COLOUR = { w: 'White', b: 'Black' };

const lossFor = (side) => (side === 'w' ? '0-1' : '1-0');

/**
 * Plays one game. `white`/`black` are started engines; `opening` is
 * { fen, isStart, setupMoves, name }. Returns everything the match needs for
 * its report and the PGN; a fault names the side whose engine misbehaved.
 */
export async function playGame({ white, black, hub, opening, chess960 = false, tc, graceMs, hangMs, maxMoves }) {
  const board = Board.fromFen(opening.fen, { chess960 });
  const engines = { w: white, b: black };
  const clock = { w: tc.baseMs, b: tc.baseMs };
  const moves = board.history; // the plies from the opening position
  const timings = []; // per ply: { usedMs, leftMs }
  const claims = [];
  const sideOf = (engine) => (engine === white ? 'w' : 'b');

  const finish = (result, termination, reason, fault = null, byRules = false) => ({
    result, termination, reason, fault, byRules, board, timings, claims, clock,
  });
  const faultEnd = (side, kind, termination, detail) =>
    finish(lossFor(side), termination, `${engines[side].name} ${detail}`, { side, kind, detail });
  const fromEngineFault = (side, e) => {
    if (e.kind === 'hang') engines[side].kill(); // it gets a fresh process for the next game
    return faultEnd(side, e.kind, e.kind === 'rejected move' ? 'rules infraction' : 'abandoned', e.detail);
  };

  for (const side of ['w', 'b']) {
    try {
      await engines[side].newGame(opening);
    } catch (e) {
      if (!(e instanceof EngineFault)) throw e;
      return fromEngineFault(side, e);
    }
  }

  for (;;) {
    const over = board.judge();
    if (over) return finish(over.result, 'normal', over.reason, null, true);
    if (moves.length >= 2 * maxMoves) return finish('1/2-1/2', 'adjudication', `Draw after ${maxMoves} moves`);

    const side = board.turn;
    const engine = engines[side];
    const t0 = engine.requestMove({ moves, side, myMs: clock[side], oppMs: clock[side === 'w' ? 'b' : 'w'] });
    const deadline = t0 + Math.max(0, clock[side]) + hangMs;
    let played = false;

    while (!played) {
      const ev = await hub.next(deadline);
      if (!ev) {
        engine.kill();
        return faultEnd(side, 'hang', 'time forfeit', `did not move within ${((deadline - t0) / 1000).toFixed(1)} s (killed)`);
      }
      const owner = ev.proc.owner;
      const msg = owner.classify(ev);
      if (!msg || (owner !== white && owner !== black)) continue;
      const who = sideOf(owner);

      switch (msg.type) {
        case 'exit':
          return faultEnd(who, 'crash', 'abandoned', `crashed (${ev.proc.describeExit()})`);
        case 'resign':
          return finish(lossFor(who), 'normal', `${COLOUR[who]} resigns`);
        case 'claim': {
          claims.push({ name: owner.name, side: who, result: msg.result, comment: msg.comment });
          // claiming one's own loss is a resignation; any other claim here is false,
          // since a position the rules end never gets this far
          if (msg.result === lossFor(who)) return finish(msg.result, 'normal', `${COLOUR[who]} resigns`);
          return faultEnd(who, 'false claim', 'rules infraction', `made a false claim: ${msg.result} {${msg.comment}}`);
        }
        case 'rejected':
          if (owner.lastSent && msg.move === owner.lastSent) {
            return faultEnd(who, 'rejected move', 'rules infraction', `rejected the legal move ${msg.move}: ${msg.text}`);
          }
          break;
        case 'move': {
          if (owner !== engine) return faultEnd(who, 'illegal move', 'illegal move', `moved out of turn: ${msg.move}`);
          const usedMs = ev.t - t0;
          clock[side] -= usedMs;
          if (clock[side] < -graceMs) {
            return faultEnd(side, 'time forfeit', 'time forfeit',
              `lost on time (${msg.move} after ${(usedMs / 1000).toFixed(3)} s, clock ${(clock[side] / 1000).toFixed(3)} s)`);
          }
          const legal = board.find(msg.move);
          if (!legal) {
            return faultEnd(side, 'illegal move', 'illegal move', `played the illegal move ${msg.move} in ${board.fen()}`);
          }
          board.play(legal);
          clock[side] += tc.incMs;
          timings.push({ usedMs, leftMs: clock[side] });
          played = true;
          break;
        }
        default:
          break; // thinking output, features, chatter
      }
    }
  }
}

/**
 * Lets both engines know the result; what they say meanwhile may hold late
 * claims. When the rules ended the game, the side that did not make the last
 * move is given it first, as a GUI does, so that both can state the result;
 * a claim of another result than the rules' is false, as it would be in play.
 */
export async function closeGame(game, white, black) {
  const last = game.board.history.at(-1);
  const nextToMove = game.board.turn === 'w' ? white : black;
  if (game.byRules && last) nextToMove.tellMove(last);
  const said = new Map();
  for (const engine of [white, black]) said.set(engine, await engine.endGame(game.result, game.reason));
  for (const engine of [white, black]) {
    const side = engine === white ? 'w' : 'b';
    for (const msg of [...said.get(engine), ...engine.backlog]) {
      if (msg.type === 'rejected' && engine === nextToMove && msg.move === engine.lastSent && !game.fault) {
        game.fault = { side, kind: 'rejected move', detail: `rejected the legal move ${msg.move}: ${msg.text}` };
      }
      if (msg.type !== 'claim') continue;
      game.claims.push({ name: engine.name, side, result: msg.result, comment: msg.comment });
      if (game.byRules && !game.fault && msg.result !== game.result) {
        game.fault = { side, kind: 'false claim', detail: `claimed ${msg.result} {${msg.comment}}, but the game ended ${game.result} (${game.reason})` };
      }
    }
    engine.backlog = [];
  }
}
