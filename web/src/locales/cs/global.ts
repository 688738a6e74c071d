import { mergeGroups, type Table } from '../merge';

// Each group file adds its texts; together they form this language's table.
export default mergeGroups(import.meta.glob<Table>('./*.json', { eager: true, import: 'default' }));
