#!/usr/bin/env node
// A deliberately faulty engine for the match tool's self-test.
// usage: fake_engine.mjs xboard|uci MODE
//   legal   plays the first legal move
//   illegal answers every move with e2e5
//   crash   exits when asked to move
//   hang    never answers when asked to move
//   slow    sleeps 1.5 s, then plays a legal move
//   claim   claims a draw instead of moving
//   reject  calls every move it is given illegal
// Like some real engines, it calls unknown commands illegal moves.
import { createInterface } from 'node:readline';
import { Chess } from 'chess.js';

const [proto = 'xboard', mode = 'legal'] = process.argv.slice(2);
let board = new Chess();
let forced = false;
const say = (line) => process.stdout.write(line + '\n');

function answer() {
  const legal = board.moves({ verbose: true })[0];
  const move = legal ? legal.lan : '0000';
  const send = (m) => say(proto === 'uci' ? `bestmove ${m}` : `move ${m}`);
  switch (mode) {
    case 'illegal': return send('e2e5');
    case 'crash': return process.exit(3);
    case 'hang': return undefined;
    case 'claim': return say('1/2-1/2 {Draw by repetition}');
    case 'slow': return setTimeout(() => { board.move(legal); send(move); }, 1500);
    default: board.move(legal); return send(move);
  }
}

function xboard(line) {
  const [cmd, ...args] = line.split(' ');
  if (cmd === 'protover') say('feature myname="Fake ' + mode + '" setboard=1 ping=1 usermove=1 sigint=0 done=1');
  else if (cmd === 'ping') say(`pong ${args[0]}`);
  else if (cmd === 'new') (board = new Chess()), (forced = false);
  else if (cmd === 'force') forced = true;
  else if (cmd === 'setboard') board = new Chess(args.join(' '));
  else if (cmd === 'go') (forced = false), answer();
  else if (cmd === 'usermove') {
    if (mode === 'reject') return say(`Illegal move: ${args[0]}`);
    board.move(args[0]);
    if (!forced) answer();
  } else if (cmd === 'quit') process.exit(0);
  else if (!['xboard', 'accepted', 'rejected', 'result'].includes(cmd)) say(`Illegal move: ${line}`);
}

function uci(line) {
  const [cmd, ...args] = line.split(' ');
  if (cmd === 'uci') say(`id name Fake ${mode}\nuciok`);
  else if (cmd === 'isready') say('readyok');
  else if (cmd === 'position') {
    const at = args.indexOf('moves');
    const setup = at < 0 ? args : args.slice(0, at);
    board = setup[0] === 'fen' ? new Chess(setup.slice(1).join(' ')) : new Chess();
    if (at >= 0) for (const m of args.slice(at + 1)) board.move(m);
  } else if (cmd === 'go') answer();
  else if (cmd === 'quit') process.exit(0);
}

createInterface({ input: process.stdin }).on('line', (line) => (proto === 'uci' ? uci : xboard)(line.trim()));
