#!/usr/bin/env node
// A deliberately faulty engine for the match tool's self-test.
// usage: fake_engine.mjs xboard|uci MODE
//   legal     plays the first legal move
//   illegal   answers every move with e2e5
//   crash     exits when asked to move
//   hang      never answers when asked to move
//   slow      sleeps 1.5 s, then plays a legal move
//   claim     claims a draw instead of moving
//   reject    calls every move it is given illegal
//   judge     plays legal moves and states the result once the rules end the game
//   misjudge  the same, but states a wrong result
// Like some real engines, it calls unknown commands illegal moves. Over
// xboard it offers Chess960 and, once in it, takes castling only as O-O and
// O-O-O; over UCI it has UCI_Chess960 and takes only the king taking its rook.
import { createInterface } from 'node:readline';
import { Board, INITIAL_FEN } from '../lib/board.mjs';

const [proto = 'xboard', mode = 'legal'] = process.argv.slice(2);
let chess960 = false;
let board = Board.fromFen(INITIAL_FEN);
let forced = false;
const say = (line) => process.stdout.write(line + '\n');
const style = () => (!chess960 ? 'king' : proto === 'uci' ? 'rook' : 'san');

function firstLegal() {
  for (const [from, dests] of board.pos.allDests()) {
    for (const to of dests) {
      const promotion = board.pos.board.pawn.has(from) && (to < 8 || to >= 56) ? 'queen' : undefined;
      return { from, to, promotion };
    }
  }
  return null;
}

/** Plays a move text given in this engine's notation; false when it is not one. */
function take(text) {
  const move = board.find(text);
  if (!move || board.texts(move)[style()] !== text) return false;
  board.play(move);
  return true;
}

function stateResult() {
  const over = board.judge();
  if (!over || !['judge', 'misjudge'].includes(mode)) return;
  const result = mode === 'judge' ? over.result : over.result === '1-0' ? '0-1' : '1-0';
  say(`${result} {${over.reason}}`);
}

function answer() {
  const legal = firstLegal();
  const play = () => (legal ? board.play(legal).text[style()] : '0000');
  const send = (m) => say(proto === 'uci' ? `bestmove ${m}` : `move ${m}`);
  switch (mode) {
    case 'illegal': return send('e2e5');
    case 'crash': return process.exit(3);
    case 'hang': return undefined;
    case 'claim': return say('1/2-1/2 {Draw by repetition}');
    case 'slow': return setTimeout(() => send(play()), 1500);
    default:
      send(play());
      return stateResult();
  }
}

function xboard(line) {
  const [cmd, ...args] = line.split(' ');
  if (cmd === 'protover') {
    say(`feature myname="Fake ${mode}" setboard=1 ping=1 usermove=1 sigint=0 variants="normal,fischerandom" done=1`);
  } else if (cmd === 'ping') say(`pong ${args[0]}`);
  else if (cmd === 'new') (chess960 = false), (board = Board.fromFen(INITIAL_FEN)), (forced = false);
  else if (cmd === 'variant') chess960 = args[0] === 'fischerandom';
  else if (cmd === 'force') forced = true;
  else if (cmd === 'setboard') board = Board.fromFen(args.join(' '), { chess960 });
  else if (cmd === 'go') (forced = false), answer();
  else if (cmd === 'usermove') {
    if (mode === 'reject' || !take(args[0])) return say(`Illegal move: ${args[0]}`);
    if (board.judge()) stateResult();
    else if (!forced) answer();
  } else if (cmd === 'quit') process.exit(0);
  else if (!['xboard', 'accepted', 'rejected', 'result'].includes(cmd)) say(`Illegal move: ${line}`);
}

function uci(line) {
  const [cmd, ...args] = line.split(' ');
  if (cmd === 'uci') say(`id name Fake ${mode}\noption name UCI_Chess960 type check default false\nuciok`);
  else if (cmd === 'setoption' && args.join(' ') === 'name UCI_Chess960 value true') chess960 = true;
  else if (cmd === 'isready') say('readyok');
  else if (cmd === 'position') {
    const at = args.indexOf('moves');
    const setup = at < 0 ? args : args.slice(0, at);
    board = Board.fromFen(setup[0] === 'fen' ? setup.slice(1).join(' ') : INITIAL_FEN, { chess960 });
    if (at >= 0) for (const m of args.slice(at + 1)) if (!take(m)) process.exit(4); // a wrong move text: the referee's fault
  } else if (cmd === 'go') answer();
  else if (cmd === 'quit') process.exit(0);
}

createInterface({ input: process.stdin }).on('line', (line) => (proto === 'uci' ? uci : xboard)(line.trim()));
