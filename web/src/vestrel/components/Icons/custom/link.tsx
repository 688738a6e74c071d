import { Link } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvLink = lucideDrawing(Link, "qvLink");
