export { Error } from '../basics/Error';
